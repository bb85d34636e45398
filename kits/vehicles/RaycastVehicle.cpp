#include "kits/vehicles/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kits::vehicles {

namespace {

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Suspension rays that see static colliders (which are not Bullet bodies here) and look through the
// vehicle's own body and through triggers.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld* world, const btCollisionObject* self)
        : world_(world), self_(self), ground_(0, nullptr, nullptr) {
        ground_.setMassProps(0, btVector3(0, 0, 0));
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } ray(from, to);
        ray.self = self_;
        world_->rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        // static ground: the raycast vehicle wants a body to push against, the fixed one stands in
        if (!body) body = &ground_;
        return body;
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
    btRigidBody ground_; // stands for static ground, which has no body of its own
};

} // namespace

RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() {
    // the vehicle must leave the Bullet world before it goes
    if (inWorld_ && vehicle_) {
        if (auto* world = engine::PhysicsWorld::current().bulletWorld()) world->removeAction(vehicle_.get());
    }
}

void RaycastVehicle::awake() {
    body_ = getComponent<engine::Rigidbody>();
    if (!body_) body_ = gameObject()->addComponent<engine::Rigidbody>();
    body_->setAngularDrag(0.3f);
}

void RaycastVehicle::build() {
    auto* world = engine::PhysicsWorld::current().bulletWorld();
    if (!world || !body_) return;
    if (vehicle_ && inWorld_) world->removeAction(vehicle_.get());
    inWorld_ = false;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_frictionSlip = wheelFriction;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.f * 1.5f;
    tuning.m_maxSuspensionForce = 60000.f;
    raycaster_ = std::make_unique<VehicleRaycaster>(world, body_->bulletBody());
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body_->bulletBody(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const WheelSettings& w : wheels) {
        btWheelInfo& info = vehicle_->addWheel(bt(w.connection), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                               suspensionRestLength, w.radius, tuning, w.front);
        info.m_rollInfluence = rollInfluence;
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionCompression;
        info.m_frictionSlip = wheelFriction;
    }
    spin_.assign(wheels.size(), 0.f);
}

void RaycastVehicle::onEnable() {
    // the wheels may be set after the component was added: build when they are known
    if (!vehicle_ || vehicle_->getNumWheels() != static_cast<int>(wheels.size())) build();
    if (!vehicle_) return;
    if (body_) {
        body_->setVelocity(glm::vec3(0.f));
        body_->setAngularVelocity(glm::vec3(0.f));
    }
    steer_ = 0;
    if (!inWorld_) {
        if (auto* world = engine::PhysicsWorld::current().bulletWorld()) {
            world->addAction(vehicle_.get());
            inWorld_ = true;
        }
    }
}

void RaycastVehicle::onDisable() {
    if (inWorld_ && vehicle_) {
        if (auto* world = engine::PhysicsWorld::current().bulletWorld()) world->removeAction(vehicle_.get());
        inWorld_ = false;
    }
}

void RaycastVehicle::onDestroy() {
    onDisable();
}

int RaycastVehicle::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

bool RaycastVehicle::wheelGrounded(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return false;
    return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

void RaycastVehicle::teleport(const glm::vec3& position, float yawDegrees) {
    transform()->setPositionAndRotation(position,
                                        glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    if (body_) {
        body_->setVelocity(glm::vec3(0.f));
        body_->setAngularVelocity(glm::vec3(0.f));
    }
}

void RaycastVehicle::keepUpright(float dt) {
    engine::Rigidbody* rb = body_.get();
    const glm::vec3 up = transform()->up();
    const glm::vec3 fwd = transform()->forward();
    glm::vec3 w = rb->angularVelocity();
    if (balanceAssist) {
        // a rider's balance: cancel roll about the frame's length and most of its roll rate
        const glm::vec3 right = transform()->right();
        const float roll = std::asin(std::clamp(right.y, -1.f, 1.f)); // > 0: right side up
        const float rate = glm::dot(w, fwd);
        const float wanted = -roll * 12.f; // turn back towards upright
        w += fwd * ((wanted - rate) * std::min(1.f, 18.f * dt));
        rb->setAngularVelocity(w);
    }
    if (antiRoll > 0.f && !balanceAssist) {
        // a car sliding sideways into a kerb would trip over: damp the roll and lean it back level
        const glm::vec3 right = transform()->right();
        const float roll = std::asin(std::clamp(right.y, -1.f, 1.f));
        const float rate = glm::dot(w, fwd);
        w += fwd * ((-roll * antiRoll - rate) * std::min(1.f, antiRoll * dt));
        rb->setAngularVelocity(w);
    }
    if (wheelsOnGround() == 0) {
        // in the air a rider keeps the nose level so the landing is on the wheels
        const glm::vec3 right = transform()->right();
        const float pitch = std::asin(std::clamp(-fwd.y, -1.f, 1.f)); // > 0: nose down
        const float rate = glm::dot(w, right);
        w += right * ((-pitch * 4.f - rate) * std::min(1.f, 6.f * dt));
        // and no spin about the vertical
        const float yawRate = glm::dot(w, up);
        w -= up * yawRate * std::min(1.f, 4.f * dt);
        rb->setAngularVelocity(w);
    }
    // on the side or upside down and nearly still: stand it back up
    if (up.y < 0.35f && glm::length(rb->velocity()) < 2.f)
        stuck_ += dt;
    else
        stuck_ = 0;
    if (stuck_ > 1.2f) {
        stuck_ = 0;
        glm::vec3 flat(fwd.x, 0, fwd.z);
        if (glm::length(flat) < 1e-3f) flat = glm::vec3(0, 0, 1);
        const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
        teleport(transform()->position() + glm::vec3(0, 0.6f, 0), yaw);
    }
}

void RaycastVehicle::fixedUpdate() {
    if (!vehicle_ || vehicle_->getNumWheels() != static_cast<int>(wheels.size())) onEnable();
    if (!vehicle_ || !body_) return;
    const float dt = engine::Time::fixedDeltaTime();
    body_->bulletBody()->activate(true);
    const glm::vec3 fwd = transform()->forward();
    speed_ = glm::dot(body_->velocity(), fwd);

    VehicleControls c = canControl ? controls : VehicleControls{};
    if (!canControl) c.brake = 0.2f;
    const float stick = std::clamp(c.steer + c.yaw, -1.f, 1.f);
    steer_ += std::clamp(stick - steer_, -steerRate * dt, steerRate * dt);
    // the lock narrows with speed so the turn rate stays near `maxTurnRate`
    float front = 0, rear = 0;
    for (const WheelSettings& w : wheels)
        (w.front ? front : rear) = w.connection.z;
    const float wheelbase = std::max(0.5f, front - rear);
    // and, with a cornering limit, so the sideways pull (speed × turn rate) stays within it
    float turnRate = glm::radians(maxTurnRate);
    if (maxCornering > 0) turnRate = std::min(turnRate, maxCornering / std::max(0.1f, std::abs(speed_)));
    const float lock = std::min(
        maxSteerDegrees, glm::degrees(std::atan(wheelbase * turnRate / std::max(0.1f, std::abs(speed_)))));
    const float steerRad = glm::radians(steer_ * lock); // positive turns about +Y: towards +X, the right

    float force = 0, brake = c.brake * brakeForce;
    if (c.throttle > 0.01f) {
        if (speed_ < -1.f)
            brake = std::max(brake, c.throttle * brakeForce); // rolling back: throttle brakes first
        else if (const float cap = topSpeed * (c.boost ? 1.25f : 1.f); speed_ < cap) {
            // the push fades as the speed nears the top, the way power runs out against the wind
            const float ratio = std::max(0.f, speed_) / cap;
            force = c.throttle * engineForce * (c.boost ? boostFactor : 1.f) *
                    std::max(0.f, 1.f - torqueFalloff * ratio * ratio);
        }
    } else if (c.throttle < -0.01f) {
        if (speed_ > 1.f)
            brake = std::max(brake, -c.throttle * brakeForce);
        else if (speed_ > -topSpeed * 0.3f)
            force = c.throttle * engineForce * reverseFactor;
    } else if (std::abs(speed_) < 0.5f) {
        brake = std::max(brake, brakeForce * 0.1f); // parked
    }

    bool rearSlip = false;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        const bool front = wheels[static_cast<std::size_t>(i)].front;
        if (front) {
            vehicle_->setSteeringValue(steerRad, i);
            vehicle_->applyEngineForce(0.f, i);
            vehicle_->setBrake(brake * 0.6f, i);
        } else {
            vehicle_->setSteeringValue(0, i);
            // Bullet pushes along the wheel's rolling direction, which points backwards in these axes
            vehicle_->applyEngineForce(c.handbrake ? 0.f : -force, i);
            vehicle_->setBrake(c.handbrake ? std::max(brake, brakeForce * 0.5f) : brake, i);
            if (info.m_raycastInfo.m_isInContact && info.m_skidInfo < 0.6f) rearSlip = true;
        }
    }
    // the rear lets go while the handbrake is on or it already slides: a drift
    drifting_ = (c.handbrake && std::abs(speed_) > 5.f) || (rearSlip && std::abs(speed_) > 8.f);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (!wheels[static_cast<std::size_t>(i)].front)
            vehicle_->getWheelInfo(i).m_frictionSlip = drifting_ ? driftFriction : wheelFriction;

    // downforce keeps fast vehicles on the road over bumps
    if (wheelsOnGround() > 0)
        body_->addForce(-transform()->up() * downforce * body_->mass() * speed_ * speed_);
    keepUpright(dt);

    // the model leans into the turn the way a rider must: as far as the sideways pull of the turn asks
    // (tan lean = speed × turn rate / g); on the ground only, the air has no pull to lean against
    const float yawRate = glm::dot(body_->angularVelocity(), transform()->up());
    const float leanTarget =
        wheelsOnGround() > 0
            ? std::clamp(glm::degrees(std::atan(speed_ * yawRate / 9.81f)), -maxLeanDegrees, maxLeanDegrees)
            : lean_ * 0.95f;
    lean_ += (leanTarget - lean_) * std::min(1.f, 6.f * dt);
}

void RaycastVehicle::lateUpdate() {
    if (!vehicle_) return;
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::Transform* v = wheels[i].visual.get();
        if (!v) continue;
        spin_[i] = std::fmod(spin_[i] + speed_ * dt / std::max(0.05f, wheels[i].radius), 6.2831853f);
        glm::quat q = glm::angleAxis(spin_[i], glm::vec3(1, 0, 0));
        if (wheels[i].front)
            q = glm::angleAxis(glm::radians(steer_ * maxSteerDegrees * 0.6f), glm::vec3(0, 1, 0)) * q;
        v->setLocalRotation(q);
    }
    if (leanVisual) leanVisual->setLocalRotation(glm::angleAxis(glm::radians(-lean_), glm::vec3(0, 0, 1)));
}

} // namespace kits::vehicles

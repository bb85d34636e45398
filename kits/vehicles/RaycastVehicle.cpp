#include "kits/vehicles/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleBody.h"

namespace kits::vehicles {

RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() = default; // the vehicle body leaves the physics world as it goes

void RaycastVehicle::awake() {
    body_ = getComponent<engine::Rigidbody>();
    if (!body_) body_ = gameObject()->addComponent<engine::Rigidbody>();
    body_->setAngularDrag(0.3f);
}

void RaycastVehicle::build() {
    if (!body_) return;
    vehicle_.reset();
    engine::VehicleSuspension suspension;
    suspension.restLength = suspensionRestLength;
    suspension.stiffness = suspensionStiffness;
    suspension.damping = suspensionDamping;
    suspension.compression = suspensionCompression;
    suspension.friction = wheelFriction;
    suspension.rollInfluence = rollInfluence;
    std::vector<engine::VehicleWheel> set;
    for (const WheelSettings& w : wheels)
        set.push_back({w.connection, w.radius, w.front});
    vehicle_ = engine::VehicleBody::create(body_.get(), suspension, set);
    spin_.assign(wheels.size(), 0.f);
}

void RaycastVehicle::onEnable() {
    // the wheels may be set after the component was added: build when they are known
    if (!vehicle_ || vehicle_->wheelCount() != static_cast<int>(wheels.size())) build();
    if (!vehicle_) return;
    if (body_) {
        body_->setVelocity(glm::vec3(0.f));
        body_->setAngularVelocity(glm::vec3(0.f));
    }
    steer_ = 0;
    vehicle_->enterWorld();
}

void RaycastVehicle::onDisable() {
    if (vehicle_) vehicle_->leaveWorld();
}

void RaycastVehicle::onDestroy() {
    onDisable();
}

int RaycastVehicle::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->wheelCount(); ++i)
        if (vehicle_->wheelInContact(i)) ++n;
    return n;
}

bool RaycastVehicle::wheelGrounded(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->wheelCount()) return false;
    return vehicle_->wheelInContact(index);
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
    if (!vehicle_ || vehicle_->wheelCount() != static_cast<int>(wheels.size())) onEnable();
    if (!vehicle_ || !body_) return;
    const float dt = engine::Time::fixedDeltaTime();
    vehicle_->wakeUp();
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
    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
        const bool front = wheels[static_cast<std::size_t>(i)].front;
        if (front) {
            vehicle_->setSteering(i, steerRad);
            vehicle_->setEngineForce(i, 0.f);
            vehicle_->setBrake(i, brake * 0.6f);
        } else {
            vehicle_->setSteering(i, 0);
            vehicle_->setEngineForce(i, c.handbrake ? 0.f : force);
            vehicle_->setBrake(i, c.handbrake ? std::max(brake, brakeForce * 0.5f) : brake);
            if (vehicle_->wheelInContact(i) && vehicle_->wheelSkid(i) < 0.6f) rearSlip = true;
        }
    }
    // the rear lets go while the handbrake is on or it already slides: a drift
    drifting_ = (c.handbrake && std::abs(speed_) > 5.f) || (rearSlip && std::abs(speed_) > 8.f);
    for (int i = 0; i < vehicle_->wheelCount(); ++i)
        if (!wheels[static_cast<std::size_t>(i)].front)
            vehicle_->setFriction(i, drifting_ ? driftFriction : wheelFriction);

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

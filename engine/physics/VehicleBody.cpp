/*
 * Drives a Bullet raycast vehicle on the body of an existing Rigidbody. Building it wires three
 * parts together: the borrowed chassis, a ray caster that decides what counts as ground, and the
 * vehicle that uses both. Entering the world registers the vehicle as a Bullet action, so each
 * simulation step casts the wheel rays and turns hits into suspension and friction impulses on the
 * chassis. The per-wheel setters just store values for the next step to use. The Rigidbody must
 * outlive the vehicle, which keeps a plain pointer to its Bullet body.
 */
#include "engine/physics/VehicleBody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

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
                // Without the self test, a ray starting inside or above the chassis shape could
                // report the car itself as ground. Triggers are the objects without contact
                // response.
                if (o == self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } ray(from, to);
        ray.self = self_;
        world_->rayTest(from, to, ray);
        // The vehicle takes null to mean that the wheel hangs in the air.
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        // Bullet derives the spring length from this fraction. With a rest length of 0.3 and a
        // radius of 0.35 the ray is 0.65 long; a hit at 0.8 lies 0.52 down, leaving 0.17 of
        // spring.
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

// The vehicle keeps a raw pointer to the ray caster, so it is declared last and therefore
// destroyed first.
struct VehicleBody::Bullet {
    btRigidBody* chassis = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

VehicleBody::VehicleBody() : bt_(std::make_unique<Bullet>()) {}

std::unique_ptr<VehicleBody> VehicleBody::create(Rigidbody* body, const VehicleSuspension& s,
                                                 const std::vector<VehicleWheel>& wheels) {
    auto* world = PhysicsWorld::current().bulletWorld();
    if (!world || !body || !body->bulletBody()) return nullptr;
    std::unique_ptr<VehicleBody> v(new VehicleBody());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.stiffness;
    tuning.m_suspensionCompression = s.compression;
    tuning.m_suspensionDamping = s.damping;
    tuning.m_frictionSlip = s.friction;
    // Bullet wants centimetres here: 0.3 m at rest with a travel of 1.5 gives 45.
    tuning.m_maxSuspensionTravelCm = s.restLength * 100.f * s.travel;
    tuning.m_maxSuspensionForce = s.maxForce;
    Bullet& b = *v->bt_;
    b.chassis = body->bulletBody();
    b.raycaster = std::make_unique<VehicleRaycaster>(world, b.chassis);
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.chassis, b.raycaster.get());
    // Axis indices for right, up and forward: X, Y and Z. The wheel directions below (down is -Y,
    // axle is +X) must agree with them.
    b.vehicle->setCoordinateSystem(0, 1, 2);
    for (const VehicleWheel& w : wheels) {
        btWheelInfo& info = b.vehicle->addWheel(physics_detail::toBt(w.connection), btVector3(0, -1, 0),
                                                btVector3(1, 0, 0), s.restLength, w.radius, tuning, w.front);
        // The tuning has no field for roll influence, so it has to be set on the wheel itself.
        info.m_rollInfluence = s.rollInfluence;
        info.m_suspensionStiffness = s.stiffness;
        info.m_wheelsDampingRelaxation = s.damping;
        info.m_wheelsDampingCompression = s.compression;
        info.m_frictionSlip = s.friction;
    }
    return v;
}

// The world holds a raw pointer to the action, which must be gone before the vehicle is freed.
VehicleBody::~VehicleBody() {
    leaveWorld();
}

// The flag keeps the action from being registered twice, which would apply the wheel forces twice
// per step.
void VehicleBody::enterWorld() {
    if (inWorld_) return;
    if (auto* world = PhysicsWorld::current().bulletWorld()) {
        world->addAction(bt_->vehicle.get());
        inWorld_ = true;
    }
}

void VehicleBody::leaveWorld() {
    if (!inWorld_) return;
    if (auto* world = PhysicsWorld::current().bulletWorld()) world->removeAction(bt_->vehicle.get());
    inWorld_ = false;
}

int VehicleBody::wheelCount() const {
    return bt_->vehicle->getNumWheels();
}

void VehicleBody::setSteering(int wheel, float radians) {
    bt_->vehicle->setSteeringValue(radians, wheel);
}

// The force stays on the wheel until it is set again, so coasting needs an explicit 0.
void VehicleBody::setEngineForce(int wheel, float newtons) {
    // Bullet pushes along the wheel's rolling direction, which points backwards in these axes
    bt_->vehicle->applyEngineForce(-newtons, wheel);
}

void VehicleBody::setBrake(int wheel, float impulse) {
    bt_->vehicle->setBrake(impulse, wheel);
}

void VehicleBody::setFriction(int wheel, float grip) {
    bt_->vehicle->getWheelInfo(wheel).m_frictionSlip = grip;
}

bool VehicleBody::wheelInContact(int wheel) const {
    return bt_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float VehicleBody::wheelSkid(int wheel) const {
    return bt_->vehicle->getWheelInfo(wheel).m_skidInfo;
}

// The wheel setters do not wake a sleeping chassis; forced activation does, and it also restarts
// the sleep timer.
void VehicleBody::wakeUp() {
    bt_->chassis->activate(true);
}

} // namespace engine

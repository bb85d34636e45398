/*
 * Drives one Bullet rigid body on behalf of a scene object. The constructor builds the body with
 * an empty compound shape, and enabling the component registers it with the current physics world.
 * Setters keep their value in the component and push it into Bullet, with the mass routine also
 * renewing gravity and axis factors. Forces and velocities go straight to the Bullet body, while
 * moves go through the object's transform and reach the body at the world's next sync.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {
// Bullet damping keeps (1 - d)^dt of the velocity; a drag of k keeps about e^(-k dt).
float toBulletDamping(float drag) {
    // A drag of 1 gives 1 - e^-1, about 0.632, so about 37% of the velocity is left after one
    // second. Negative drag counts as 0.
    return std::clamp(1.f - std::exp(-std::max(0.f, drag)), 0.f, 1.f);
}
} // namespace

// The body keeps raw pointers to the shape and motion state. Both are declared before `body_`, so
// they are destroyed after it.
Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>(true)), motion_(std::make_unique<btDefaultMotionState>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_.get(), btVector3(0, 0, 0));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(BodyObject);
    body_->setSleepingThresholds(0.05f, 0.05f);
    body_->setDamping(toBulletDamping(drag_), toBulletDamping(angularDrag_));
}

// Removal happens here because `body_` still exists until the destructor's own code has finished.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::current().addBody(this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(this);
}

void Rigidbody::setMass(float m) {
    // The floor matters because Bullet treats a mass of 0 as a body that cannot be moved.
    mass_ = std::max(1e-4f, m);
    applyMassProps();
}

void Rigidbody::applyMassProps() {
    if (kinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies must never fall asleep, or Bullet would stop taking up their motion.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // With no child shapes there are no bounds to derive inertia from. It stays zero, which
        // Bullet reads as no turning response to torque.
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(mass_, inertia);
        // `activate` cannot replace this state, so one left from a kinematic phase must be forced
        // out before the body can sleep again.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
    body_->updateInertiaTensor();
    // Follows the mass change because Bullet turns the acceleration into a force with the current
    // mass: 2 kg at -9.81 gives -19.62 N.
    applyGravity();
    applyFactors();
}

void Rigidbody::applyGravity() {
    const glm::vec3 g = physics_ ? physics_->gravity() : glm::vec3(0, -9.81f, 0);
    if (useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(toBt(g));
    } else {
        // Without this flag, adding the body to a Bullet world or changing that world's gravity
        // would overwrite the zero set below.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::applyFactors() {
    // A frozen axis gets factor 0 and a free one 1, so `FreezePositionY` alone gives a linear
    // factor of (1, 0, 1).
    auto axis = [&](unsigned bit) { return (constraints_ & bit) ? 0.f : 1.f; };
    body_->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
    body_->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
}

glm::vec3 Rigidbody::velocity() const {
    return toGlm(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    // Bullet stores the velocity as given, so frozen axes are masked here: (3, 4, 0) with Y frozen
    // becomes (3, 0, 0).
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    if (!kinematic_) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return toGlm(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    if (physics_) {
        physics_->bodyChanged(this);
    } else {
        applyMassProps();
    }
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applyGravity();
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(0.f, d);
    body_->setDamping(toBulletDamping(drag_), toBulletDamping(angularDrag_));
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    body_->setDamping(toBulletDamping(drag_), toBulletDamping(angularDrag_));
}

void Rigidbody::setConstraints(unsigned c) {
    // Drops bits that name no axis: 127 becomes 126.
    constraints_ = c & FreezeAll;
    // Must come first, since the velocities below are masked with the new factors.
    applyFactors();
    // frozen axes stop at once
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void Rigidbody::setFreezeRotation(bool on) {
    // Position bits survive both ways. Turning it off also frees rotation axes that were frozen
    // singly.
    setConstraints(on ? (constraints_ | FreezeRotation) : (constraints_ & ~unsigned(FreezeRotation)));
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    body_->activate(true);
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass again, so it cancels out: 3 m/s² on 2 kg is applied as 6 N.
        body_->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
        break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Within a world this uses the body's rotation, which may lag behind a transform turned since
    // the last sync.
    addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (kinematic_) return;
    body_->activate(true);
    // Bullet expects the offset from the centre of mass, in world axes. A zero offset gives no
    // turn.
    const btVector3 rel = toBt(position) - body_->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body_->applyForce(toBt(force), rel);
        break;
    case ForceMode::Acceleration:
        body_->applyForce(toBt(force * mass_), rel);
        break;
    case ForceMode::Impulse:
        body_->applyImpulse(toBt(force), rel);
        break;
    case ForceMode::VelocityChange:
        // Mass cancels out of the linear change, but the spin still depends on the inertia.
        body_->applyImpulse(toBt(force * mass_), rel);
        break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    body_->activate(true);
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        btVector3 w = t * body_->getAngularFactor();
        if (mode == ForceMode::Acceleration) {
            // over one step of the world's fixed time, as a force would be
            const btVector3 inv = body_->getInvInertiaDiagLocal();
            // A zero inverse marks an axis that cannot turn. It maps to 0, avoiding a division by
            // zero.
            const btVector3 inertia(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0,
                                    inv.z() != 0 ? 1 / inv.z() : 0);
            body_->applyTorque(t * inertia);
        } else {
            body_->setAngularVelocity(body_->getAngularVelocity() + w);
        }
        break;
    }
    }
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_) return;
    const glm::vec3 center = toGlm(body_->getCenterOfMassPosition());
    const float distance = glm::length(center - position);
    if (radius > 0 && distance > radius) return;
    // Force 100 and radius 10 on a body 4 away along X give 60. With `upwardsModifier` 3 the
    // direction is (0.8, 0.6, 0), so the push is (48, 36, 0).
    const float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    glm::vec3 dir = center - (position - glm::vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body centred on the push point has no direction of its own, so it goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::movePosition(const glm::vec3& p) {
    // Only the transform changes here, so `position` keeps returning the old place until the world
    // syncs.
    transform()->setPosition(p);
}

void Rigidbody::moveRotation(const glm::quat& q) {
    transform()->setRotation(q);
}

glm::vec3 Rigidbody::position() const {
    if (physics_) return toGlm(body_->getWorldTransform().getOrigin());
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    if (physics_) return toGlm(body_->getWorldTransform().getRotation());
    return transform()->rotation();
}

bool Rigidbody::isSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::sleep() {
    if (kinematic_) return;
    // Velocities are cleared so the body does not resume its old motion on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

} // namespace engine

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btDefaultMotionState;

namespace engine {

class Collider;
class PhysicsWorld;

/// How a force passed to a body is applied.
enum class ForceMode {
    Force,         ///< a force in newtons, over the next step (mass matters)
    Acceleration,  ///< an acceleration, over the next step (mass ignored)
    Impulse,       ///< an instant change of momentum (mass matters)
    VelocityChange ///< an instant change of velocity (mass ignored)
};

/// Axes a body may not move or turn along; combine with `|`.
enum RigidbodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

/// Puts an object under the physics simulation. A dynamic body drives its object's transform; a kinematic
/// body follows it (and pushes dynamic bodies out of its way). Moving the object of a dynamic body by hand
/// teleports the body, keeping its velocity. The colliders of the object and of its children (down to any
/// child with a body of its own) make up the body's shape.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (1 by default).
    float mass() const { return mass_; }
    /// Sets the mass (values below 1e-4 are raised to it).
    void setMass(float m);
    /// Linear velocity in metres per second.
    glm::vec3 velocity() const;
    /// Sets the linear velocity (wakes the body).
    void setVelocity(const glm::vec3& v);
    /// Angular velocity in radians per second, in world axes.
    glm::vec3 angularVelocity() const;
    /// Sets the angular velocity (wakes the body).
    void setAngularVelocity(const glm::vec3& w);
    /// Whether the body follows its transform instead of being simulated.
    bool isKinematic() const { return kinematic_; }
    /// Switches between kinematic and dynamic.
    void setIsKinematic(bool on);
    /// Whether gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    /// Turns gravity on or off for this body.
    void setUseGravity(bool on);
    /// Linear drag: the fraction of velocity lost per second, roughly (0 by default).
    float drag() const { return drag_; }
    /// Sets the linear drag.
    void setDrag(float d);
    /// Angular drag (0.05 by default).
    float angularDrag() const { return angularDrag_; }
    /// Sets the angular drag.
    void setAngularDrag(float d);
    /// Frozen axes (see `RigidbodyConstraints`).
    unsigned constraints() const { return constraints_; }
    /// Sets the frozen axes.
    void setConstraints(unsigned c);
    /// Whether all rotation is frozen.
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    /// Freezes or frees all rotation.
    void setFreezeRotation(bool on);

    /// Adds a world-space force.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the object's own axes.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a world-space force applied at a world point (it may also turn the body).
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    /// Adds a world-space torque.
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position` with `force`, falling off linearly to nothing at `radius`
    /// (radius 0: full force at any distance). The push direction is taken from a point `upwardsModifier`
    /// below `position`, which lifts bodies beside the blast.
    void addExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Moves a kinematic body (or teleports a dynamic one) to a world position.
    void movePosition(const glm::vec3& p);
    /// Turns a kinematic body (or teleports a dynamic one) to a world rotation.
    void moveRotation(const glm::quat& q);
    /// World position of the body.
    glm::vec3 position() const;
    /// World rotation of the body.
    glm::quat rotation() const;
    /// Whether the simulation has put the body to sleep.
    bool isSleeping() const;
    /// Wakes a sleeping body.
    void wakeUp();
    /// Puts the body to sleep until something touches it.
    void sleep();
    /// The colliders that make up the body's shape.
    const std::vector<Collider*>& colliders() const { return parts_; }
    /// The Bullet body underneath, for kits that drive Bullet directly (a raycast vehicle). It stays the same
    /// object for the component's whole life.
    btRigidBody* bulletBody() const { return body_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void applyMassProps();
    void applyFactors();
    void applyGravity();

    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = FreezeNone;
    // simulation state, managed by PhysicsWorld
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> parts_;
    glm::vec3 preStepVelocity_{0.f};
    unsigned seenVersion_ = 0;
    bool partsDirty_ = true;
    bool inWorld_ = false;
};

} // namespace engine

#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Rigidbody;

/// Where one wheel of a vehicle body sits and how big it is.
struct VehicleWheel {
    glm::vec3 connection{0.f}; ///< where the suspension starts, in the body's axes
    float radius = 0.35f;      ///< wheel radius in metres
    bool front = false;        ///< a front wheel (it steers)
};

/// Springs and tyres shared by every wheel of a vehicle body.
struct VehicleSuspension {
    float restLength = 0.3f;     ///< metres of spring at rest
    float stiffness = 38.f;      ///< spring rate (per unit mass)
    float damping = 3.2f;        ///< damping while extending
    float compression = 4.f;     ///< damping while compressing
    float friction = 2.2f;       ///< tyre grip
    float rollInfluence = 0.05f; ///< how much side forces roll the body (0: not at all)
    float travel = 1.5f;         ///< how far the spring may travel, in rest lengths
    float maxForce = 60000.f;    ///< newtons a spring pushes at most
};

/// A rigid body on wheels: each wheel is a suspension ray cast down from its connection, so the body rides
/// on springs instead of rolling wheels. Each fixed step, while the vehicle is in the physics world, the
/// springs push the body up and each wheel's engine force, brake and tyre grip push it along the ground.
/// The rays see every collider that answers contacts (static ones too) and look through the vehicle's own
/// body and through triggers. Wheel indices follow the order of the wheels given.
class VehicleBody {
public:
    /// A vehicle on `body` (an awake `Rigidbody`) with these wheels, not yet in the world; null when the
    /// running world has no physics or the body has not been made yet.
    static std::unique_ptr<VehicleBody> create(Rigidbody* body, const VehicleSuspension& suspension,
                                               const std::vector<VehicleWheel>& wheels);
    /// Leaves the world first if it is in it.
    ~VehicleBody();
    VehicleBody(const VehicleBody&) = delete;
    VehicleBody& operator=(const VehicleBody&) = delete;

    /// Starts stepping with the physics world (no-op when it already does or the world is gone).
    void enterWorld();
    /// Stops stepping with the physics world.
    void leaveWorld();
    /// Whether it is stepped with the physics world.
    bool inWorld() const { return inWorld_; }

    /// Number of wheels.
    int wheelCount() const;
    /// Turns a wheel about the body's up axis, radians (positive turns towards the body's +X).
    void setSteering(int wheel, float radians);
    /// Drives a wheel with `newtons` of force, positive pushing the body forwards (+Z).
    void setEngineForce(int wheel, float newtons);
    /// Brakes a wheel with an impulse of this size each step.
    void setBrake(int wheel, float impulse);
    /// Sets one wheel's tyre grip (a drift lowers the rear's).
    void setFriction(int wheel, float grip);
    /// Whether a wheel's ray touches the ground.
    bool wheelInContact(int wheel) const;
    /// How well a wheel grips: 1 when it rolls, less as it slides.
    float wheelSkid(int wheel) const;
    /// Keeps the body from falling asleep in the next step.
    void wakeUp();

private:
    struct Bullet;
    VehicleBody();
    std::unique_ptr<Bullet> bt_;
    bool inWorld_ = false;
};

} // namespace engine

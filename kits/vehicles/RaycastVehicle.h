#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "kits/vehicles/VehicleControls.h"

namespace engine {
class Rigidbody;
class VehicleBody;
} // namespace engine

namespace kits::vehicles {

/// One wheel of a raycast vehicle.
struct WheelSettings {
    glm::vec3 connection{0.f};             ///< where the suspension starts, in the vehicle's axes
    float radius = 0.35f;                  ///< wheel radius in metres
    bool front = false;                    ///< steers; the rear ones drive and take the handbrake
    engine::Ref<engine::Transform> visual; ///< the model's wheel, spun and steered (optional)
};

/// A wheeled vehicle on the engine's `VehicleBody`: suspension rays instead of rolling wheels, engine force
/// on the driven wheels, steering that tightens less at speed, brakes and a handbrake that lets the rear
/// slide (a drift). Two wheels make a motorbike: a balance assist then holds the frame upright and the
/// model leans into turns instead. Every vehicle also rights itself when it comes to rest on its side.
/// It acts on `controls`, which its owner writes every frame; `canControl` off leaves it coasting.
class RaycastVehicle : public engine::Behaviour {
public:
    RaycastVehicle();
    ~RaycastVehicle() override;

    /// This frame's intent.
    VehicleControls controls;
    /// The wheels (set before the vehicle first wakes).
    std::vector<WheelSettings> wheels;
    /// Whether the driver's controls act (false: no throttle or steering, the vehicle coasts).
    bool canControl = true;

    // --- settings
    float engineForce = 5200.f;   ///< newtons on the driven wheels at full throttle
    float boostFactor = 1.6f;     ///< engine force multiplier while boosting
    float reverseFactor = 0.45f;  ///< share of the engine force going backwards
    float brakeForce = 160.f;     ///< brake impulse per wheel at full brake
    float maxSteerDegrees = 32.f; ///< steering lock at walking pace
    float maxTurnRate = 70.f;     ///< degrees per second of turn the steering allows at speed
    float steerRate = 4.f;        ///< how fast the steering follows the stick (per second)
    float topSpeed = 42.f;        ///< metres per second; the engine stops pushing above it
    float torqueFalloff = 0.f;    ///< 0: full force up to top speed; 1: it fades with (speed / top)²
    float maxCornering = 0.f;     ///< sideways m/s² the steering allows at speed (0: only `maxTurnRate`)
    float suspensionRestLength = 0.3f; ///< metres
    float suspensionStiffness = 38.f;  ///< spring rate (per unit mass)
    float suspensionDamping = 3.2f;    ///< damping while extending
    float suspensionCompression = 4.f; ///< damping while compressing
    float wheelFriction = 2.2f;        ///< tyre grip
    float driftFriction = 0.9f;        ///< rear grip while the handbrake is on or the rear slips
    float rollInfluence = 0.05f;       ///< how much side forces roll the body (0: not at all)
    float downforce = 0.004f;          ///< extra down push per (m/s)² of speed, in newtons per kilogram
    bool balanceAssist = false;        ///< hold the body upright (two wheels)
    float antiRoll = 0.f;        ///< how hard a four-wheeler's body is held level in sideways slides (0: not)
    float maxLeanDegrees = 38.f; ///< model lean at most; it follows the turn's sideways pull
    /// The model leaned into turns (a motorbike's body; optional).
    engine::Ref<engine::Transform> leanVisual;

    /// Forward speed in metres per second (negative reversing).
    float speed() const { return speed_; }
    /// Forward speed in kilometres per hour.
    float speedKmh() const { return speed_ * 3.6f; }
    /// Whether the rear wheels are sliding (handbrake or lost grip).
    bool isDrifting() const { return drifting_; }
    /// Number of wheels touching the ground.
    int wheelsOnGround() const;
    /// Whether wheel `index` (in `wheels` order) touches the ground; false for a wheel that does not exist.
    bool wheelGrounded(int index) const;
    /// The lean the model shows now, degrees (positive leans right).
    float leanDegrees() const { return lean_; }
    /// The body.
    engine::Rigidbody* body() const { return body_.get(); }
    /// Puts the vehicle at a place and heading at once, standing still and upright.
    void teleport(const glm::vec3& position, float yawDegrees);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void build();
    void keepUpright(float dt);
    engine::Ref<engine::Rigidbody> body_;
    std::unique_ptr<engine::VehicleBody> vehicle_;
    float steer_ = 0;
    float speed_ = 0;
    float lean_ = 0;
    float stuck_ = 0;
    bool drifting_ = false;
    std::vector<float> spin_;
};

} // namespace kits::vehicles

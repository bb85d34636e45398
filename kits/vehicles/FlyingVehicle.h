#pragma once
#include "engine/core/Component.h"
#include "kits/vehicles/VehicleControls.h"

namespace engine {
class Rigidbody;
}

namespace kits::vehicles {

/// A hover vehicle (the flying bike): thrust along its heading, lift up and down, yaw, a nose that pitches
/// with the climb and a bank into turns that levels itself out when the stick is let go. With no input it
/// hovers in place. It never rises above `altitudeCeiling`. It acts on `controls`, written by its owner
/// every frame.
class FlyingVehicle : public engine::Behaviour {
public:
    /// This frame's intent (throttle, steer/yaw, lift, pitch, boost).
    VehicleControls controls;
    /// Whether the controls act (false: it slows to a hover).
    bool canControl = true;

    float cruiseSpeed = 26.f;      ///< metres per second at full throttle
    float boostSpeed = 44.f;       ///< metres per second while boosting
    float reverseSpeed = 8.f;      ///< metres per second backwards
    float climbRate = 11.f;        ///< metres per second of climb at full lift
    float pitchClimb = 0.45f;      ///< climb per metre per second of forward speed at full nose up
    float yawRate = 85.f;          ///< degrees per second at full turn
    float acceleration = 14.f;     ///< how fast the velocity follows the controls (m/s²)
    float maxBankDegrees = 35.f;   ///< bank at full turn
    float maxPitchDegrees = 18.f;  ///< nose angle at full climb or dive
    float levelling = 3.f;         ///< how fast bank and pitch return to level (per second)
    float altitudeCeiling = 140.f; ///< highest height of the origin above the world's zero
    float minimumAltitude = 0.f;   ///< lowest height it is pushed up from

    /// Heading in degrees (0 along +Z).
    float heading() const { return yaw_; }
    /// Bank in degrees (positive: right wing down).
    float bank() const { return bank_; }
    /// Nose pitch in degrees (positive: nose down).
    float pitchAngle() const { return pitch_; }
    /// Speed in metres per second.
    float speed() const;
    /// The body.
    engine::Rigidbody* body() const { return body_.get(); }

protected:
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    float yaw_ = 0, bank_ = 0, pitch_ = 0;
};

} // namespace kits::vehicles

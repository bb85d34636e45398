/*
 * Flies a body by setting its velocity and rotation directly, with gravity and physics rotation
 * switched off. Each fixed step turns the controls into a heading and a wanted velocity, moves the
 * current velocity towards it by a limited amount, then leans the vehicle to suit. The rotation is
 * rebuilt from the stored angles every step, so pitch or roll set from outside is overwritten.
 */
#include "kits/vehicles/FlyingVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace kits::vehicles {

namespace {
glm::quat yawPitchRoll(float yaw, float pitch, float roll) {
    // Applied from right to left: roll, then pitch, then yaw. The minus sign makes a positive roll
    // lean into a positive turn.
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(-roll), glm::vec3(0, 0, 1));
}
} // namespace

float FlyingVehicle::speed() const {
    return body_ ? glm::length(body_->velocity()) : 0.f;
}

void FlyingVehicle::awake() {
    body_ = getComponent<engine::Rigidbody>();
    if (!body_) body_ = gameObject()->addComponent<engine::Rigidbody>();
    body_->setUseGravity(false);
    body_->setFreezeRotation(true);
}

void FlyingVehicle::onEnable() {
    // take over the heading the object was given; start level and still
    const glm::vec3 f = transform()->forward();
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
    bank_ = 0;
    pitch_ = 0;
    if (body_) {
        body_->setVelocity(glm::vec3(0.f));
        body_->setAngularVelocity(glm::vec3(0.f));
    }
}

void FlyingVehicle::fixedUpdate() {
    if (!body_) return;
    const float dt = engine::Time::fixedDeltaTime();
    VehicleControls c = canControl ? controls : VehicleControls{};
    // a heading set from outside (a transformation) wins over the one kept here
    const glm::vec3 f = transform()->forward();
    const glm::vec3 flatF(f.x, 0, f.z);
    if (glm::length(flatF) > 1e-3f) {
        const float seen = glm::degrees(std::atan2(flatF.x, flatF.z));
        // `remainder` compares the short way round, so -170 and 190 count as equal. Differences of
        // up to one degree are ignored.
        if (std::abs(std::remainder(seen - yaw_, 360.f)) > 1.f) yaw_ = seen;
    }
    const float turn = std::clamp(c.steer + c.yaw, -1.f, 1.f);
    yaw_ = std::fmod(yaw_ + turn * yawRate * dt, 360.f);

    const glm::quat heading = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0));
    const glm::vec3 forward = heading * glm::vec3(0, 0, 1);
    float forwardSpeed = 0;
    if (c.throttle > 0) forwardSpeed = c.throttle * (c.boost ? boostSpeed : cruiseSpeed);
    if (c.throttle < 0) forwardSpeed = c.throttle * reverseSpeed;
    float climb = std::clamp(c.lift, -1.f, 1.f) * climbRate -
                  std::clamp(c.pitch, -1.f, 1.f) * pitchClimb * std::max(0.f, forwardSpeed);
    const float y = transform()->position().y;
    // The climb rate is tied to the gap: 1 below the ceiling allows at most 2.5 upwards, 3 above
    // it forces a descent of at least 6.
    if (y > altitudeCeiling)
        climb = std::min(climb, (altitudeCeiling - y) * 2.f);
    else
        climb = std::min(climb, (altitudeCeiling - y) * 2.f + 0.5f);
    if (y < minimumAltitude) climb = std::max(climb, (minimumAltitude - y) * 2.f);

    const glm::vec3 wanted = forward * forwardSpeed + glm::vec3(0, climb, 0);
    glm::vec3 v = body_->velocity();
    glm::vec3 diff = wanted - v;
    const float step = acceleration * (c.boost ? 1.5f : 1.f) * dt;
    // Shortens the whole change instead of each axis, which keeps its direction.
    if (glm::length(diff) > step) diff = glm::normalize(diff) * step;
    v += diff;
    if (y > altitudeCeiling && v.y > 0) v.y = 0;
    body_->setVelocity(v);

    // bank into turns and pitch with the climb; both ease back to level when the stick is let go
    const float bankTarget =
        turn * maxBankDegrees * std::clamp(0.35f + glm::length(glm::vec2(v.x, v.z)) / cruiseSpeed, 0.f, 1.f);
    // Positive pitch tips the nose down, hence the minus for climbing.
    const float pitchTarget = -std::clamp(v.y / climbRate, -1.f, 1.f) * maxPitchDegrees;
    // Capped at 1 so that a long step cannot overshoot the target angles.
    const float k = std::min(1.f, levelling * dt);
    bank_ += (bankTarget - bank_) * k;
    pitch_ += (pitchTarget - pitch_) * k;
    transform()->setRotation(yawPitchRoll(yaw_, pitch_, bank_));
}

} // namespace kits::vehicles

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::cameras {

/// A camera that follows a moving target from behind: it swings round to the target's heading, looks a
/// little ahead, widens its view with speed, can be turned by look input for a moment (it swings back when
/// the input stops) and is pulled in front of any wall between the target and its place. Enabling it puts
/// it straight into place.
class FollowCamera : public engine::Behaviour {
public:
    /// The transform followed.
    engine::Ref<engine::Transform> target;
    float distance = 6.5f;          ///< metres behind the target
    float height = 2.2f;            ///< metres above the look point
    float lookHeight = 1.2f;        ///< look point above the target's origin
    float lookAhead = 3.f;          ///< metres ahead of the target the view aims at
    float followSharpness = 5.f;    ///< how quickly it swings round to the target's heading (per second)
    float positionSharpness = 12.f; ///< how quickly it moves to its place (per second)
    float baseFieldOfView = 60.f;   ///< view angle standing still
    float speedFieldOfView = 14.f;  ///< extra view angle at `fullSpeed`
    float fullSpeed = 35.f;         ///< metres per second at which the view is widest
    float collisionRadius = 0.3f;   ///< clearance kept from walls
    float lookReturnDelay = 1.2f;   ///< seconds after the last look input before it swings back

    /// Turns the view by `degrees` (x: yaw right, y: pitch up) for a while.
    void addLook(glm::vec2 degrees);
    /// Moves the camera straight into place behind the target.
    void snap();
    /// Heading of the view in degrees.
    float viewYaw() const { return yaw_ + lookYaw_; }

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void place(float dt, bool instant);
    float yaw_ = 0;
    float lookYaw_ = 0;
    float lookPitch_ = 0;
    float lookIdle_ = 0;
    glm::vec3 lastTarget_{0.f};
    float speed_ = 0;
};

} // namespace kits::cameras

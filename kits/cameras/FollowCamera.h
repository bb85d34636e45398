#pragma once
#include <vector>

#include "engine/render/MeshRenderer.h"
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "kits/cameras/CameraCollision.h"

namespace kits::cameras {

/// A camera that follows a moving target from behind: it swings round to the target's heading, looks a
/// little ahead, widens its view with speed, can be turned by look input for a moment (it swings back when
/// the input stops) and is kept out of walls by its arm (`CameraBoom`: pulled in smoothly, let out slowly,
/// rising over the target as it shortens). It aims above and ahead of the target, so the body sits below
/// the middle of the view and the road ahead shows. Enabling it puts it straight into place.
class FollowCamera : public engine::Behaviour {
public:
    /// The transform followed.
    engine::Ref<engine::Transform> target;
    float distance = 6.5f;          ///< metres behind the target
    float height = 2.2f;            ///< metres above the look point
    float lookHeight = 1.2f;        ///< pivot of the arm above the target's origin
    float aimHeight = 1.2f;         ///< height above the target's origin of the point the view aims at
    float lookAhead = 3.f;          ///< metres ahead of the target the view aims at
    float followSharpness = 5.f;    ///< how quickly it swings round to the target's heading (per second)
    float positionSharpness = 12.f; ///< how quickly it moves to its place (per second)
    float baseFieldOfView = 60.f;   ///< view angle standing still
    float speedFieldOfView = 14.f;  ///< extra view angle at `fullSpeed`
    float fullSpeed = 35.f;         ///< metres per second at which the view is widest
    float collisionRadius = 0.3f;   ///< clearance kept from walls
    float lookReturnDelay = 1.2f;   ///< seconds after the last look input before it swings back
    float riseWhenBlocked = 35.f;   ///< degrees the arm tilts up when a wall has shortened it to nothing
    /// Metres from the look point within which the followed body is not drawn: a wall that pulls the camera
    /// into the rider would otherwise fill the view with the rider's back.
    float hideBodyWithin = 1.6f;
    /// Whether the followed body is hidden now because the camera is in it.
    bool bodyHidden() const { return bodyHidden_; }

    /// Turns the view by `degrees` (x: yaw right, y: pitch up) for a while.
    void addLook(glm::vec2 degrees);
    /// Moves the camera straight into place behind the target.
    void snap();
    /// Heading of the view in degrees.
    float viewYaw() const { return yaw_ + lookYaw_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void place(float dt, bool instant);
    float yaw_ = 0;
    float lookYaw_ = 0;
    float lookPitch_ = 0;
    float lookIdle_ = 0;
    glm::vec3 lastTarget_{0.f};
    float speed_ = 0;
    float rise_ = 0;
    bool bodyHidden_ = false;
    engine::Ref<engine::Transform> hiddenBody_;
    std::vector<engine::Ref<engine::MeshRenderer>> hiddenParts_; // the renderers this camera switched off
    void hideBody(engine::Transform* body);
    void showBody();
    glm::vec3 smoothed_{0.f};
    CameraBoom boom_;
};

} // namespace kits::cameras

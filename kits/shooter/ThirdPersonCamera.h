#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "kits/cameras/CameraCollision.h"

namespace kits::shooter {

/// The over-the-shoulder orbit camera of the character on foot. Look input turns it about the target;
/// it sits `distance` behind a pivot above the target on an arm that keeps out of walls (`CameraBoom`:
/// pulled in smoothly when a wall comes between, let out slowly), so it never ends inside a building.
class ThirdPersonCamera : public engine::Behaviour {
public:
    /// The object followed.
    engine::Ref<engine::Transform> target;
    float distance = 5.f;           ///< metres behind the pivot
    float aimDistance = 2.4f;       ///< metres behind the pivot while aiming
    float pivotHeight = 2.f;        ///< pivot height above the target's origin
    float shoulderOffset = 0.7f;    ///< sideways offset of the view (right shoulder)
    float aimShoulderOffset = 1.2f; ///< sideways offset while aiming, so the body clears the crosshair
    float minPitch = -35.f;         ///< lowest pitch (looking up), degrees
    float maxPitch = 70.f;          ///< highest pitch (looking down), degrees
    float collisionRadius = 0.3f;   ///< clearance kept from walls
    float yaw = 0;                  ///< heading of the view in degrees
    float pitch = 12;               ///< pitch of the view in degrees (positive looks down)
    bool aiming = false;            ///< pulls the view in over the shoulder

    /// Turns the view by `degrees` (x: yaw right, y: pitch up).
    void addLook(glm::vec2 degrees);
    /// Points the view along a heading at once (used when the character appears).
    void snapBehind(float headingDegrees);
    /// The point the centre of the view looks at, up to `maxDistance` away (for aiming).
    glm::vec3 aimPoint(float maxDistance = 150.f) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    float currentDistance_ = -1;
    float currentShoulder_ = 0;
    cameras::CameraBoom boom_;
};

} // namespace kits::shooter

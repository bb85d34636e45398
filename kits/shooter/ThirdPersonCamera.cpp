/*
 * Places the view from a yaw and pitch that input changes between frames. addLook() and
 * snapBehind() only store angles and state; lateUpdate() turns them into a position, working
 * outwards from the head to the shoulder pivot and then back along the arm. aimPoint() reads the
 * transform that results, so it answers for the last placement.
 */
#include "kits/shooter/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/cameras/CameraCollision.h"

namespace kits::shooter {

void ThirdPersonCamera::addLook(glm::vec2 degrees) {
    yaw += degrees.x;
    // Subtracted because positive pitch looks down: an upward look of 5 takes pitch from 12 to 7.
    pitch = std::clamp(pitch - degrees.y, minPitch, maxPitch);
    // fmod keeps the sign, so yaw stays between -360 and 360: 370 becomes 10 and -370 becomes -10.
    yaw = std::fmod(yaw, 360.f);
}

void ThirdPersonCamera::snapBehind(float headingDegrees) {
    yaw = headingDegrees;
    // A negative length marks the arm as unset, so the next lateUpdate() takes the wanted length
    // and shoulder without easing. Pitch is kept.
    currentDistance_ = -1;
    boom_.reset();
}

void ThirdPersonCamera::start() {
    lateUpdate();
}

glm::vec3 ThirdPersonCamera::aimPoint(float maxDistance) const {
    const glm::vec3 from = transform()->position();
    const glm::vec3 dir = transform()->forward();
    for (const auto& hit : engine::Physics::rayCastAll(from, dir, maxDistance)) {
        const engine::Collider* c = hit.collider.get();
        if (!c || (target && c->transform()->isChildOf(target.get()))) continue;
        return hit.point;
    }
    return from + dir * maxDistance;
}

void ThirdPersonCamera::lateUpdate() {
    if (!target) return;
    // Unscaled time keeps the camera easing while the game runs in slow motion.
    const float dt = engine::Time::unscaledDeltaTime();
    // Pitch is applied first and yaw about the world's up axis after it, which keeps the horizon
    // level.
    const glm::quat rot = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    const float wanted = aiming ? aimDistance : distance;
    const float wantedShoulder = aiming ? aimShoulderOffset : shoulderOffset;
    if (currentDistance_ < 0) {
        currentDistance_ = wanted;
        currentShoulder_ = wantedShoulder;
    }
    // ease the arm's length and the shoulder; the arm itself keeps out of walls
    const float ease = 1.f - std::exp(-8.f * dt);
    // The exponential form makes the easing independent of frame rate. At 60 frames per second the
    // factor is about 0.125, so going from 5 to 2.4 metres starts with a step to about 4.68.
    currentDistance_ += (wanted - currentDistance_) * ease;
    currentShoulder_ += (wantedShoulder - currentShoulder_) * ease;
    // the pivot over the shoulder stays out of a wall beside the character too
    const glm::vec3 head = target->position() + glm::vec3(0, pivotHeight, 0);
    // This must come before the arm is placed, since the arm starts at the pivot and a pivot
    // inside a wall would spoil its own wall test.
    const glm::vec3 pivot = cameras::clipCameraPosition(head, head + rot * glm::vec3(currentShoulder_, 0, 0),
                                                        collisionRadius, target.get());
    const glm::vec3 desired = pivot + rot * glm::vec3(0, 0, -currentDistance_);
    boom_.radius = collisionRadius;
    const glm::vec3 placed = boom_.place(pivot, desired, target.get(), dt);
    transform()->setPositionAndRotation(placed, rot);
}

} // namespace kits::shooter

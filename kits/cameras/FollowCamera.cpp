/*
 * Keeps a camera behind and above a moving target. The eased per-frame update and the immediate
 * snap both run through place(), which works out heading, look offset, arm and aim, then writes
 * the transform and field of view. Look input only changes offsets that are added to the followed
 * heading and later decay. Renderers switched off while the camera is inside the body are
 * remembered, so that just those come back on.
 */
#include "kits/cameras/FollowCamera.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "kits/cameras/CameraCollision.h"

namespace kits::cameras {

namespace {
float headingOf(const engine::Transform* t) {
    const glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
} // namespace

// Zero input returns before the idle timer is reset, so calling this without movement does not
// hold off the swing back. Pitch is subtracted because looking up lowers the arm: 10 with an input
// of 15 becomes -5.
void FollowCamera::addLook(glm::vec2 degrees) {
    if (degrees == glm::vec2(0.f)) return;
    lookYaw_ = std::clamp(lookYaw_ + degrees.x, -170.f, 170.f);
    lookPitch_ = std::clamp(lookPitch_ - degrees.y, -20.f, 45.f);
    lookIdle_ = 0;
}

void FollowCamera::snap() {
    if (!target) return;
    yaw_ = headingOf(target.get());
    lookYaw_ = lookPitch_ = 0;
    // With the last position set to the present one and the speed at zero, a jump is not measured
    // as motion and does not widen the view.
    lastTarget_ = target->position();
    speed_ = 0;
    place(0, true);
}

void FollowCamera::onEnable() {
    snap();
}

void FollowCamera::onDisable() {
    showBody();
}

void FollowCamera::hideBody(engine::Transform* body) {
    hiddenBody_ = body;
    bodyHidden_ = true;
    // only what this camera draws: markers for other views (the minimap's) stay
    const auto* cam = getComponent<engine::Camera>();
    const std::uint32_t drawn = cam ? cam->cullingMask() : 0xFFFFFFFFu;
    for (auto* r : body->gameObject()->getComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled() && (drawn & (1u << (r->gameObject()->layer() & 31)))) {
            r->setEnabled(false);
            hiddenParts_.push_back(r);
        }
}

void FollowCamera::showBody() {
    for (const auto& r : hiddenParts_)
        if (r) r->setEnabled(true);
    hiddenParts_.clear();
    hiddenBody_ = nullptr;
    bodyHidden_ = false;
}

void FollowCamera::lateUpdate() {
    place(engine::Time::deltaTime(), false);
}

void FollowCamera::place(float dt, bool instant) {
    if (!target) return;
    const glm::vec3 at = target->position();
    if (dt > 0) {
        const float measured = glm::length(at - lastTarget_) / dt;
        speed_ += (measured - speed_) * std::min(1.f, 4.f * dt);
    }
    lastTarget_ = at;
    // swing round to the heading, taking the short way
    const float goal = headingOf(target.get());
    // From a yaw of 170 to a goal of -170 the raw difference is -340, and the remainder is +20.
    // The yaw then runs on towards 190, so it is not confined to -180..180.
    const float d = std::remainder(goal - yaw_, 360.f);
    yaw_ += instant ? d : d * (1.f - std::exp(-followSharpness * dt));
    lookIdle_ += dt;
    if (lookIdle_ > lookReturnDelay) {
        const float k = 1.f - std::exp(-3.f * dt);
        lookYaw_ -= lookYaw_ * k;
        lookPitch_ -= lookPitch_ * k;
    }
    const float yaw = yaw_ + lookYaw_;
    const glm::quat heading = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    const glm::vec3 pivot = at + glm::vec3(0, lookHeight, 0);
    // a shortened arm tilts up, so the view looks over the body instead of into it
    const float riseGoal = (1.f - boom_.reach()) * riseWhenBlocked;
    rise_ = instant ? riseGoal : rise_ + (riseGoal - rise_) * (1.f - std::exp(-3.f * dt));
    // Tilting changes only the angle, not the arm's length. With no tilt the camera sits exactly
    // `distance` back and `height` above the pivot.
    const float elevation = std::atan2(height, distance) + glm::radians(lookPitch_ + rise_);
    const float arm = std::sqrt(distance * distance + height * height);
    const glm::vec3 back = heading * glm::vec3(0, 0, -arm * std::cos(elevation));
    const glm::vec3 desired = pivot + back + glm::vec3(0, arm * std::sin(elevation), 0);
    smoothed_ = instant ? desired : smoothTowards(smoothed_, desired, positionSharpness, dt);
    if (instant) boom_.reset();
    boom_.radius = collisionRadius;
    const glm::vec3 pos = boom_.place(pivot, smoothed_, target->root(), dt);
    const glm::vec3 look = at + glm::vec3(0, aimHeight, 0) + heading * glm::vec3(0, 0, lookAhead);
    transform()->setPosition(pos);
    if (glm::length(look - pos) > 1e-3f) transform()->lookAt(look);
    const bool inBody = glm::distance(pos, pivot) < hideBodyWithin;
    // Showing comes before hiding, so when the target's root changes the old body is restored and
    // the list emptied before the new body's parts go in.
    if (bodyHidden_ && (!inBody || hiddenBody_.get() != target->root())) showBody();
    if (inBody && !bodyHidden_) hideBody(target->root());
    if (auto* cam = getComponent<engine::Camera>())
        cam->setFieldOfView(baseFieldOfView + speedFieldOfView * std::clamp(speed_ / fullSpeed, 0.f, 1.f));
}

} // namespace kits::cameras

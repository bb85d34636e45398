/*
 * Rolls wheels to match how fast their object travels along its forward axis. Wheels are
 * registered with their rest rotation and radius, by hand or by node name, and each late update
 * measures the speed, advances the angles and rebuilds the rotations from rest.
 */
#include "engine/animation/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void WheelSpin::addWheel(Transform* wheel, float radius) {
    // The current rotation becomes the rest pose, so add a wheel before turning it. The radius
    // floor keeps the later division by it finite.
    wheels_.push_back({wheel, wheel->localRotation(), std::max(0.01f, radius), false});
}

void WheelSpin::addSteeringWheel(Transform* wheel, float radius) {
    wheels_.push_back({wheel, wheel->localRotation(), std::max(0.01f, radius), true});
}

WheelSpin* WheelSpin::attach(GameObject* root, const std::function<float(Transform*)>& radiusOf) {
    Transform* r = root->transform();
    std::vector<std::pair<Transform*, bool>> found;
    // "wheelFL" alone selects the car layout; other car wheels that are absent are then skipped.
    if (rig::findNode(r, "wheelFL")) {
        // Character 5 is the axle letter: 'F' in "wheelFL" steers, 'R' in "wheelRL" does not.
        for (const char* n : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"})
            if (Transform* t = rig::findNode(r, n)) found.push_back({t, n[5] == 'F'});
    } else {
        if (Transform* t = rig::findNode(r, "wheelFront")) found.push_back({t, true});
        if (Transform* t = rig::findNode(r, "wheelRear")) found.push_back({t, false});
    }
    if (found.empty()) {
        Log::error("WheelSpin: '" + root->name() +
                   "' has no wheel nodes (wheelFL ... wheelRR or wheelFront, wheelRear)");
        return nullptr;
    }
    auto* spin = root->addComponent<WheelSpin>();
    for (auto [t, steers] : found) {
        const float radius = radiusOf ? radiusOf(t) : 0.35f;
        if (steers)
            spin->addSteeringWheel(t, radius);
        else
            spin->addWheel(t, radius);
    }
    return spin;
}

float WheelSpin::wheelAngle(int index) const {
    return index >= 0 && index < static_cast<int>(wheels_.size()) ? wheels_[index].angle : 0.f;
}

void WheelSpin::lateUpdate() {
    const float dt = Time::deltaTime();
    Transform* t = transform();
    const glm::vec3 p = t->position();
    glm::vec3 v(0.f);
    if (auto* rb = getComponent<Rigidbody>(); rb && !rb->isKinematic()) {
        v = rb->velocity();
    } else if (hasLast_ && dt > 0) {
        v = (p - last_) / dt;
    }
    // Stored even when the body gave the velocity or time stands still, so a later measurement
    // spans one frame only.
    last_ = p;
    hasLast_ = true;
    if (dt <= 0) return;
    speed_ = glm::dot(v, t->forward());
    for (auto& w : wheels_) {
        if (!w.transform) continue;
        // At 3.5 m/s, radius 0.35 and dt 0.02 the wheel turns 0.2 rad, about 11.5 degrees. The
        // angle stays within 360 either way and is negative after net reverse travel.
        w.angle = std::fmod(w.angle + glm::degrees(speed_ / w.radius * dt), 360.f);
        glm::quat q = w.rest * glm::angleAxis(glm::radians(w.angle), glm::vec3(1, 0, 0));
        // Multiplied from the left, steering turns about the parent's Y axis; on the right, its
        // axis would roll with the wheel.
        if (w.steers) q = glm::angleAxis(glm::radians(steer_), glm::vec3(0, 1, 0)) * q;
        w.transform->setLocalRotation(q);
    }
}

} // namespace engine

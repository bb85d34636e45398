#include "engine/animation/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void WheelSpin::addWheel(Transform* wheel, float radius) {
    wheels_.push_back({wheel, wheel->localRotation(), std::max(0.01f, radius), false});
}

void WheelSpin::addSteeringWheel(Transform* wheel, float radius) {
    wheels_.push_back({wheel, wheel->localRotation(), std::max(0.01f, radius), true});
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
    last_ = p;
    hasLast_ = true;
    if (dt <= 0) return;
    speed_ = glm::dot(v, t->forward());
    for (auto& w : wheels_) {
        if (!w.transform) continue;
        w.angle = std::fmod(w.angle + glm::degrees(speed_ / w.radius * dt), 360.f);
        glm::quat q = w.rest * glm::angleAxis(glm::radians(w.angle), glm::vec3(1, 0, 0));
        if (w.steers) q = glm::angleAxis(glm::radians(steer_), glm::vec3(0, 1, 0)) * q;
        w.transform->setLocalRotation(q);
    }
}

} // namespace engine

#include "kits/cameras/CameraCollision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace kits::cameras {

namespace {

// Whether the collider's object shows anything: a renderer on it, below it or on the object it hangs on.
bool drawn(const engine::Collider& c) {
    const engine::GameObject* o = c.gameObject();
    if (o->getComponentInChildren<engine::MeshRenderer>()) return true;
    const engine::GameObject* parent = o->parentObject();
    return parent && parent->getComponent<engine::MeshRenderer>();
}

bool looksThrough(const engine::RaycastHit& hit, const engine::Transform* ignore, float lightMass) {
    const engine::Collider* c = hit.collider.get();
    if (!c) return true;
    if (ignore && c->transform()->isChildOf(ignore)) return true;
    auto* rb = c->attachedRigidbody();
    if (rb && !rb->isKinematic() && rb->mass() < lightMass) return true;
    // a still collider that draws nothing (the invisible barriers over the city's walls and round its
    // edge) stops bodies, not the view: the arm folding against it would put the camera into the rider
    if (!rb && !drawn(*c)) return true;
    return false;
}

// kept between the sphere and what it met, beyond the shapes' collision margins
constexpr float kSkin = 0.06f;

} // namespace

float freeBoomLength(const glm::vec3& pivot, const glm::vec3& dir, float length, float radius,
                     const engine::Transform* ignore, float ignoreBodiesBelowMass) {
    float free = length;
    for (const auto& hit : engine::Physics::sphereCastAll(pivot, radius, dir, length)) {
        if (looksThrough(hit, ignore, ignoreBodiesBelowMass)) continue;
        free = std::min(free, hit.distance - kSkin);
        break;
    }
    // a wall the sphere already touches at the pivot is not reported by the sweep: the middle line is
    for (const auto& hit : engine::Physics::rayCastAll(pivot, dir, length + radius)) {
        if (looksThrough(hit, ignore, ignoreBodiesBelowMass)) continue;
        free = std::min(free, hit.distance - radius - kSkin);
        break;
    }
    return std::clamp(free, 0.f, length);
}

glm::vec3 clipCameraPosition(const glm::vec3& pivot, const glm::vec3& desired, float radius,
                             const engine::Transform* ignore, float ignoreBodiesBelowMass) {
    const glm::vec3 d = desired - pivot;
    const float length = glm::length(d);
    if (length < 1e-4f) return desired;
    const glm::vec3 dir = d / length;
    return pivot + dir * freeBoomLength(pivot, dir, length, radius, ignore, ignoreBodiesBelowMass);
}

glm::vec3 smoothTowards(const glm::vec3& current, const glm::vec3& target, float sharpness, float dt) {
    // The exponential makes two half steps cover the same ground as one whole step; sharpness 12
    // over 1/60 s closes about 18% of the gap.
    const float k = 1.f - std::exp(-sharpness * dt);
    return current + (target - current) * k;
}

glm::vec3 CameraBoom::place(const glm::vec3& pivot, const glm::vec3& desired, const engine::Transform* ignore,
                            float dt) {
    const glm::vec3 d = desired - pivot;
    const float wanted = glm::length(d);
    if (wanted < 1e-4f) {
        length_ = 0;
        reach_ = 1;
        return desired;
    }
    const glm::vec3 dir = d / wanted;
    const float hard = freeBoomLength(pivot, dir, wanted, radius, ignore, ignoreBodiesBelowMass);
    const float early = earlyRadius > radius
                            ? freeBoomLength(pivot, dir, wanted, earlyRadius, ignore, ignoreBodiesBelowMass)
                            : hard;
    const float goal = std::min(wanted, early + (earlyRadius - radius));
    if (length_ < 0) {
        length_ = std::min(goal, hard);
    } else {
        const float sharpness = goal < length_ ? pullInSharpness : pushOutSharpness;
        length_ += (goal - length_) * (1.f - std::exp(-sharpness * std::max(dt, 0.f)));
    }
    // whatever the ease, never into the wall
    length_ = std::clamp(std::min(length_, hard), 0.f, wanted);
    reach_ = length_ / wanted;
    return pivot + dir * length_;
}

} // namespace kits::cameras

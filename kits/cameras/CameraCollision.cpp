/*
 * Shortens the line from a pivot to a wanted camera position when colliders block it, and eases
 * one position towards another at a rate that does not depend on frame length. Five parallel rays
 * share one length, so the tightest of them decides how far out the camera may sit.
 */
#include "kits/cameras/CameraCollision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits::cameras {

namespace {

// Distance along the ray to the first collider that counts, or `length` when none does.
float firstBlock(const glm::vec3& from, const glm::vec3& dir, float length, const engine::Transform* ignore,
                 float lightMass) {
    // The first hit that passes the filters is the answer, so this relies on hits being listed
    // nearest first.
    for (const auto& hit : engine::Physics::rayCastAll(from, dir, length)) {
        const engine::Collider* c = hit.collider.get();
        if (!c) continue;
        if (ignore && c->transform()->isChildOf(ignore)) continue;
        // A collider without a body, or with a kinematic one, blocks whatever its mass.
        if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic() && rb->mass() < lightMass) continue;
        return hit.distance;
    }
    return length;
}

} // namespace

glm::vec3 clipCameraPosition(const glm::vec3& pivot, const glm::vec3& desired, float radius,
                             const engine::Transform* ignore, float ignoreBodiesBelowMass) {
    glm::vec3 d = desired - pivot;
    const float length = glm::length(d);
    // Too short to give a direction; dividing by it would blow up.
    if (length < 1e-4f) return desired;
    const glm::vec3 dir = d / length;
    // two axes across the line for the side rays
    glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
    // On a vertical line the cross product with world up vanishes, so a fixed horizontal axis
    // stands in.
    if (glm::length(side) < 1e-3f) side = glm::vec3(1, 0, 0);
    side = glm::normalize(side);
    const glm::vec3 up = glm::normalize(glm::cross(side, dir));
    const glm::vec3 offsets[5] = {glm::vec3(0), side * radius, -side * radius, up * radius, -up * radius};
    float best = length;
    // Rays run `radius` too far and give it back: over 6 m with radius 0.3, a clear ray yields 6,
    // a wall at 4 m yields 3.7.
    for (const glm::vec3& o : offsets)
        best = std::min(best,
                        firstBlock(pivot + o, dir, length + radius, ignore, ignoreBodiesBelowMass) - radius);
    // A hit nearer than `radius` would give a negative distance and put the camera beyond the
    // pivot.
    best = std::clamp(best, 0.f, length);
    return pivot + dir * best;
}

glm::vec3 smoothTowards(const glm::vec3& current, const glm::vec3& target, float sharpness, float dt) {
    // The exponential makes two half steps cover the same ground as one whole step; sharpness 12
    // over 1/60 s closes about 18% of the gap.
    const float k = 1.f - std::exp(-sharpness * dt);
    return current + (target - current) * k;
}

} // namespace kits::cameras

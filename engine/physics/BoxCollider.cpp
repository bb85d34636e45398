/*
 * Describes a box in three forms: a Bullet shape, world-space triangles, and an upright outline
 * with a height range. The last two read the object's transform on each call, while makeShape
 * receives the scale from its caller.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // Takes the absolute value for mirrored scales and keeps flat boxes at least 0.001 thick per
    // half edge.
    glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    const float smallest = std::min({half.x, half.y, half.z});
    // Thin boxes get a smaller margin: a half edge of 0.05 gives 0.0125, and from 0.16 upwards it
    // stays 0.04.
    box->setMargin(std::min(0.04f, smallest * 0.25f));
    return box;
}

void BoxCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    Transform* t = transform();
    const glm::vec3 scale = t->lossyScale();
    const glm::quat rot = t->rotation();
    // The centre is scaled before it is turned, matching its place in the object's own space.
    const glm::vec3 pos = t->position() + rot * (center() * scale);
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 pick the x, y and z signs, so corner 5 is (+, -, +); appendBox receives
        // the corners in this order.
        glm::vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        c[i] = pos + rot * local;
    }
    appendBox(c, vertices, indices);
}

bool BoxCollider::solidFootprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const {
    Transform* t = transform();
    const glm::quat rot = t->rotation();
    // Allows a tilt of about 2.5 degrees.
    if (std::abs(glm::dot(rot * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0))) < 0.999f)
        return false; // tilted: a ramp
    const glm::vec3 scale = t->lossyScale();
    const glm::vec3 pos = t->position() + rot * (center() * scale);
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    outline.clear();
    // counter-clockwise seen from above
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)})
        outline.push_back(pos + rot * glm::vec3(c.x * half.x, 0, c.y * half.z));
    minY = pos.y - half.y;
    maxY = pos.y + half.y;
    return true;
}

} // namespace engine

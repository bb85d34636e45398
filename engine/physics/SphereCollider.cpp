/*
 * Builds the Bullet sphere for a ball collider and calls shapeChanged when the radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using namespace physics_detail;

namespace {
float largest(const glm::vec3& s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}
} // namespace

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // Radius -0.5 at scale (1, -3, 2) gives 0.5 * 3 = 1.5; the floor keeps a zero scale from
    // making an empty sphere.
    return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(radius_) * largest(scale)));
}

} // namespace engine

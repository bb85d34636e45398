/*
 * Turns a radius, an overall height and an axis into a Bullet capsule; the setters store values
 * and call shapeChanged, and makeShape does the arithmetic when a shape is needed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using namespace physics_detail;

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float along = s[direction_];
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float r = std::max(1e-3f, std::abs(radius_) * across);
    // Bullet wants only the straight part, without the round ends. Radius 0.5 and height 2 along Y
    // at scale (1, 3, 2) give r = 1 and cylinder = 6 - 2 = 4.
    const float cylinder = std::max(0.f, std::abs(height_) * along - 2 * r);
    switch (direction_) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

} // namespace engine

#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule: a cylinder of `height` overall with round ends of `radius`, along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Radius of the round ends.
    float radius() const { return radius_; }
    /// Sets the radius.
    void setRadius(float r);
    /// Overall height, end to end (never less than twice the radius).
    float height() const { return height_; }
    /// Sets the overall height.
    void setHeight(float h);
    /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
    int direction() const { return direction_; }
    /// Sets the axis.
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace engine

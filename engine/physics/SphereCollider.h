#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A ball of `radius`, centred on `center`.
class SphereCollider : public Collider {
public:
    /// Radius before the object's scale (the largest axis of the scale counts).
    float radius() const { return radius_; }
    /// Sets the radius.
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine

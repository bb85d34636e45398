#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size`, centred on `center`.
class BoxCollider : public Collider {
public:
    /// Edge lengths before the object's scale.
    const glm::vec3& size() const { return size_; }
    /// Sets the edge lengths.
    void setSize(const glm::vec3& s);
    /// The box's twelve triangles, turned with the object.
    void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
    /// The box's outline when it stands upright (not for a tilted box such as a ramp).
    bool solidFootprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.f};
};

} // namespace engine

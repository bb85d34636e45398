#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A fixed triangle surface (ground, ramps, kerbs) for static geometry. On a moving body it collides as
/// its convex hull.
class MeshCollider : public Collider {
public:
    /// Sets the triangles in the object's local space (three indices per triangle).
    void setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    /// The vertices in the object's local space.
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    /// Three indices per triangle.
    const std::vector<int>& indices() const { return indices_; }
    /// The mesh's triangles in world space.
    void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

} // namespace engine

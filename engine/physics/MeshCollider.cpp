/*
 * Builds either a triangle surface or a convex hull from one set of local-space triangles,
 * depending on whether the collider is part of a body. setMesh tidies the indices before makeShape
 * and appendTriangles use them.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using namespace physics_detail;

namespace {
// A Bullet triangle mesh shape that owns its triangles.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// MeshHolder is the first base so that the triangles exist before the Bullet constructor reads
// them, and are freed only after the Bullet shape is destroyed.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};
} // namespace

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Drops an incomplete last triangle: 8 indices are cut to 6.
    indices_.resize(indices_.size() / 3 * 3);
    const int n = static_cast<int>(vertices_.size());
    for (int& i : indices_)
        if (i < 0 || i >= n) i = 0;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    if (partOfBody()) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const auto& v : vertices_)
            hull->addPoint(toBt(v * scale), false);
        // Points were added with the bounds update switched off, so the bounds are computed once
        // here.
        hull->recalcLocalAabb();
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
        mesh->addTriangle(toBt(vertices_[indices_[i]] * scale), toBt(vertices_[indices_[i + 1]] * scale),
                          toBt(vertices_[indices_[i + 2]] * scale));
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    Transform* t = transform();
    const glm::vec3 scale = t->lossyScale();
    const glm::quat rot = t->rotation();
    const glm::vec3 pos = t->position() + rot * (center() * scale);
    // Existing vertices shift the new indices, and each vertex is scaled, then rotated, then
    // moved.
    const int base = static_cast<int>(vertices.size());
    for (const auto& v : vertices_)
        vertices.push_back(pos + rot * (v * scale));
    for (int i : indices_)
        indices.push_back(base + i);
}

} // namespace engine

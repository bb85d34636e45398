/*
 * Ties a component to the mesh it draws, and enters or removes it from the render queue's register
 * as it is enabled or disabled.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshHandle mesh, const Material& material) : material_(material) {
    setMesh(std::move(mesh));
}

void MeshRenderer::setMesh(MeshHandle mesh) {
    // A loaded mesh has no enum value of its own, so mesh() reports Box for it. Replacing null
    // here keeps data_ valid for bounds(), which dereferences it unchecked.
    mesh_ = PrimitiveMesh::Box;
    data_ = mesh ? std::move(mesh) : primitiveMesh(PrimitiveMesh::Box);
}

// The result encloses the rotated box, so it can be larger than the shape: a unit box turned 45
// degrees about y gets x and z extents of about 0.71.
Bounds MeshRenderer::bounds() const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    const glm::vec3 h = data_->boundsExtents;
    Bounds b;
    b.center = glm::vec3(m * glm::vec4(data_->boundsCenter, 1));
    // extents of a transformed box: sum of the absolute columns
    for (int axis = 0; axis < 3; ++axis)
        b.extents += glm::abs(glm::vec3(m[axis])) * h[axis];
    return b;
}

void MeshRenderer::onEnable() {
    detail::registerMeshRenderer(this);
}

void MeshRenderer::onDisable() {
    detail::unregisterMeshRenderer(this);
}

} // namespace engine

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// World-space axis-aligned bounds.
struct Bounds {
    glm::vec3 center{0};  ///< centre point
    glm::vec3 extents{0}; ///< half size along each axis
    /// Lowest corner.
    glm::vec3 min() const { return center - extents; }
    /// Highest corner.
    glm::vec3 max() const { return center + extents; }
};

/// Draws a mesh (a primitive shape or one loaded from a model) with a material at its object's transform.
/// Drawn while enabled and active in the hierarchy, by every camera whose culling mask holds the object's
/// layer. Renderers of the same mesh and pictures are drawn together in one instanced call.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    /// A renderer of `mesh` in `color`.
    explicit MeshRenderer(PrimitiveMesh mesh, glm::vec4 color = {1, 1, 1, 1})
        : mesh_(mesh), data_(primitiveMesh(mesh)) {
        material_.color = color;
    }
    /// A renderer of a loaded mesh with a material.
    MeshRenderer(MeshHandle mesh, const Material& material);
    /// The primitive shape drawn (Box for a loaded mesh).
    PrimitiveMesh mesh() const { return mesh_; }
    /// Changes the shape drawn to a primitive.
    void setMesh(PrimitiveMesh mesh) {
        mesh_ = mesh;
        data_ = primitiveMesh(mesh);
    }
    /// Changes the shape drawn to a loaded mesh (null: a box).
    void setMesh(MeshHandle mesh);
    /// The vertex data drawn (never null).
    const MeshHandle& meshData() const { return data_; }
    /// The material (change it in place to recolour this renderer).
    Material& material() { return material_; }
    /// The material.
    const Material& material() const { return material_; }
    /// Replaces the material.
    void setMaterial(const Material& m) { material_ = m; }
    /// Shorthand for the material's colour.
    const glm::vec4& color() const { return material_.color; }
    /// Sets the material's colour.
    void setColor(const glm::vec4& c) { material_.color = c; }
    /// World-space bounds of the shape at the object's current transform.
    Bounds bounds() const;
    /// Whether it is drawn now (enabled, active in the hierarchy, not destroyed).
    bool isVisible() const { return isActiveAndEnabled() && !isDestroyed(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    MeshHandle data_ = primitiveMesh(PrimitiveMesh::Box);
    Material material_;
};

} // namespace engine

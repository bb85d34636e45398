#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// The shapes a `MeshRenderer` can draw. Each is centred on its object's origin with unit size:
/// a box of 1 x 1 x 1, a sphere of diameter 1, a cylinder and a capsule of diameter 1 and height 2
/// along y, and a plane of 10 x 10 lying in x/z facing up.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane };

/// Vertex data of a mesh: positions, normals, optional texture coordinates and colours, triangle indices.
struct MeshData {
    std::vector<glm::vec3> positions;   ///< vertex positions in object space
    std::vector<glm::vec3> normals;     ///< unit normals, one per position
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside
    std::vector<glm::vec2> uvs;    ///< texture coordinates, one per position (or none), v down the picture
    std::vector<glm::vec4> colors; ///< vertex colours, one per position (or none: white)
    glm::vec3 boundsCenter{0};     ///< centre of the positions' box, object space
    glm::vec3 boundsExtents{0};    ///< half size of the positions' box, object space
    /// Works out `boundsCenter` and `boundsExtents` from the positions.
    void computeBounds();
};

/// A mesh shared between the renderers that draw it; the renderer keeps its GPU copy while it lives.
using MeshHandle = std::shared_ptr<const MeshData>;

/// The vertex data of a primitive shape (built once, then shared).
const MeshData& primitiveMeshData(PrimitiveMesh mesh);

/// The same data as a shared handle (never expires).
const MeshHandle& primitiveMesh(PrimitiveMesh mesh);

/// The same shape with far fewer faces, for where it covers only a few pixels (the box and the plane are
/// their own); never expires.
const MeshHandle& coarsePrimitiveMesh(PrimitiveMesh mesh);

/// Half of the extent of a primitive along each axis, in object space.
glm::vec3 primitiveHalfExtents(PrimitiveMesh mesh);

/// Name of a primitive ("Box", "Sphere", ...).
const char* primitiveMeshName(PrimitiveMesh mesh);

} // namespace engine

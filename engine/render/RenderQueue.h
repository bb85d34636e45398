#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshRenderer;

/// What one instance of a batch needs on the GPU.
struct InstanceData {
    glm::mat4 model{1};    ///< object to world
    glm::vec4 color{1};    ///< material colour
    glm::vec4 emission{0}; ///< emission colour; w = 1 for unlit
    glm::vec4 surface{0};  ///< metallic, roughness, tiling in metres (0: mesh coordinates), unused
};

/// Instances of one mesh with the same pictures, drawn with one call.
struct DrawBatch {
    MeshHandle mesh;          ///< the vertex data
    Texture texture;          ///< base colour picture, or none
    Texture emissionTexture;  ///< emission picture, or none
    bool transparent = false; ///< drawn blended, after the opaque batches
    bool merged = false;      ///< `mesh` was made for this pass from small meshes put together (see below)
    int parts = 0;            ///< renderers put together into a merged mesh
    /// Share of the camera's view its instances cover, roughly (each as the disc round its bounds, overlaps
    /// counted twice); 0 where nobody worked it out (the shadow map).
    float coverage = 0;
    std::vector<InstanceData> instances; ///< one per renderer
};

/// Meshes drawn fewer times than this in a pass are put together with other such meshes (high enough that a
/// street of a hundred or two soldiers of a few kinds stays a handful of calls, not one for each part of
/// each kind)...
inline constexpr std::size_t kMergeBelowInstances = 64;
/// ...when they have at most this many vertices, no pictures and the mesh's own texture coordinates, and
/// are not one of the shared primitive shapes: the parts of the characters. Their vertices are moved into
/// place on the CPU and drawn in one call for each look (emission, metallic, roughness), instead of one call
/// for every part.
inline constexpr std::size_t kMergeMaxVertices = 1024;

/// Round primitives (spheres, cylinders, capsules) whose bounds' half diagonal covers fewer pixels than this
/// are drawn with their coarse shape (`coarsePrimitiveMesh`): the outline differs by under a pixel.
inline constexpr float kCoarseBelowPixels = 12;

/// Everything one camera draws in one frame.
struct CameraPass {
    Camera* camera = nullptr;       ///< the camera
    glm::ivec4 viewport{0};         ///< pixels: x, y (bottom-left), width, height
    glm::mat4 view{1};              ///< world to view
    glm::mat4 projection{1};        ///< view to clip
    std::vector<DrawBatch> batches; ///< opaque batches first, then transparent ones far to near
    int visible = 0;                ///< renderers inside the view
    int culled = 0;                 ///< renderers outside the view or masked out
};

/// Largest number of instances in one batch.
inline constexpr std::size_t kMaxInstancesPerBatch = 4096;

/// The renderers that are drawn now (enabled and active), in the order they became so.
const std::vector<MeshRenderer*>& activeMeshRenderers();

/// One renderer as every camera of a frame sees it.
struct RenderItem {
    const MeshRenderer* renderer = nullptr; ///< the renderer
    glm::mat4 model{1};                     ///< object to world
    glm::vec3 centre{0};                    ///< centre of its world bounds
    glm::vec3 extents{0};                   ///< half size of its world bounds
    int layer = 0;                          ///< its object's layer
};

/// The visible renderers with their world matrices, worked out once for all cameras of a frame.
std::vector<RenderItem> collectRenderItems();

/// Sorts `items` into batches for one camera: frustum culling, coarse shapes for small round primitives, one
/// batch per mesh and pictures for opaque
/// surfaces (split at `kMaxInstancesPerBatch`; instances near to far, batches in the order of their
/// nearest instance), transparent surfaces sorted far to near with consecutive
/// ones of the same mesh and pictures sharing a batch.
CameraPass buildCameraPass(Camera& camera, glm::vec2 screen, const std::vector<RenderItem>& items);
/// The opaque shadow casters inside the volume of `viewProjection` (a light's view), batched by mesh;
/// casters whose bounds' half diagonal is under `minExtent` metres are left out, and round primitives under
/// `coarseExtent` metres are drawn with their coarse shape.
std::vector<DrawBatch> buildShadowBatches(const glm::mat4& viewProjection,
                                          const std::vector<RenderItem>& items,
                                          std::uint32_t layerMask = 0xFFFFFFFFu, float minExtent = 0,
                                          float coarseExtent = 0);
/// The same for the renderers visible now.
CameraPass buildCameraPass(Camera& camera, glm::vec2 screen);

/// One particle as the GPU draws it.
struct ParticleInstance {
    glm::vec4 centreSize{0};       ///< world position, diameter in metres
    glm::vec4 color{1};            ///< RGBA
    glm::vec4 velocityRotation{0}; ///< world velocity (for stretching), quad turn in radians
};

/// The particles of one emitter, drawn with one call.
struct ParticleBatch {
    bool additive = true;                    ///< light adds up; otherwise blended by opacity
    float softness = 0.5f;                   ///< edge falloff of each quad
    float stretch = 0;                       ///< seconds of travel a quad stretches over
    std::vector<ParticleInstance> instances; ///< far to near
};

/// The particles a camera sees: one batch per live emitter on a layer it draws, emitters far to near and
/// particles far to near within each.
std::vector<ParticleBatch> buildParticleBatches(const CameraPass& pass);

namespace detail {
/// Adds a renderer to the drawn list (MeshRenderer calls this).
void registerMeshRenderer(MeshRenderer* r);
/// Removes a renderer from the drawn list.
void unregisterMeshRenderer(MeshRenderer* r);
} // namespace detail

} // namespace engine

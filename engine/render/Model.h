#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;
class Transform;

/// One drawable piece of a model mesh: vertex data in one material.
struct ModelPart {
    MeshHandle mesh;   ///< the vertex data (shared by every instance of the model)
    int material = -1; ///< index into `Model::materials()`, -1 for the default material
};

/// A mesh of a model: the parts one node draws.
struct ModelMesh {
    std::string name;             ///< the mesh's name in the file
    std::vector<ModelPart> parts; ///< one per material
};

/// A node of a model's tree: a named transform that may draw a mesh.
struct ModelNode {
    std::string name;               ///< node name (what rigs look limbs and wheels up by)
    int parent = -1;                ///< index of the parent node, -1 for a root
    std::vector<int> children;      ///< indices of the child nodes, in file order
    glm::vec3 position{0};          ///< local position
    glm::quat rotation{1, 0, 0, 0}; ///< local rotation
    glm::vec3 scale{1};             ///< local scale
    int mesh = -1;                  ///< index into `Model::meshes()`, -1 for an empty node
};

/// A 3D model read from a glTF 2.0 binary file (.glb): meshes with normals, texture coordinates and vertex
/// colours, materials with their pictures, and the node tree. Loaded once per path and shared by every
/// object made from it. A file that cannot be used gives one error line naming it and the problem, and a
/// placeholder model (a glowing magenta block) in its place, so the game never crashes over a bad asset.
class Model {
public:
    /// Largest model file accepted, in bytes.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    /// Largest number of vertices in one model.
    static constexpr std::size_t kMaxVertices = 1u << 21;
    /// Largest picture side accepted, in pixels.
    static constexpr int kMaxPictureSide = 4096;

    /// The model at `path` (relative paths below the data folder), read on first use and then answered from
    /// the `Resources` cache; a placeholder when the file cannot be used. Never null.
    static std::shared_ptr<const Model> load(const std::filesystem::path& path);
    /// The shipped model `assets/models/<name>.glb` (see `load`).
    static std::shared_ptr<const Model> loadNamed(std::string_view name);
    /// Reads a model from the bytes of a .glb file; `name` is used in error lines, external files are looked
    /// for in `folder` only. A placeholder on failure. Not cached.
    static std::shared_ptr<const Model> fromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                  const std::filesystem::path& folder = {});
    /// The stand-in for a model that failed to load, named `name`.
    static std::shared_ptr<const Model> placeholder(std::string name);

    /// The model's name (its file name without the extension).
    const std::string& name() const { return name_; }
    /// Whether this is the stand-in for a file that did not load.
    bool isPlaceholder() const { return placeholder_; }
    /// What went wrong when this is a placeholder (also in the log); empty otherwise.
    const std::string& error() const { return error_; }
    /// Every node, in file order.
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    /// Indices of the nodes at the top of the tree, in scene order.
    const std::vector<int>& roots() const { return roots_; }
    /// Every mesh, in file order.
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    /// Every material, in file order.
    const std::vector<Material>& materials() const { return materials_; }
    /// Index of the first node named `name`, or -1.
    int findNode(std::string_view name) const;
    /// Lowest and highest corner of the model at rest, in model space (both 0 for an empty model).
    std::pair<glm::vec3, glm::vec3> restBounds() const;

    /// Builds the model as an object tree: a root named after the model, one object per node named after
    /// the node (children below their parents), a `MeshRenderer` per mesh part. Placed at a world position
    /// and rotation under an optional parent; awake has run when this returns. Never null: a tree that cannot
    /// be built is an error line and the placeholder's tree.
    GameObject* instantiate(const glm::vec3& position = glm::vec3(0),
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                            Transform* parent = nullptr) const;
    /// A template that builds this model (for component fields that hold a `Prefab`).
    Prefab prefab() const;

private:
    friend class ModelReader;
    GameObject* build() const;
    std::string name_;
    bool placeholder_ = false;
    std::string error_;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::vector<ModelMesh> meshes_;
    std::vector<Material> materials_;
};

/// Loads (cached) and builds the model at `path` in one step; see `Model::load` and `Model::instantiate`.
GameObject* instantiateModel(const std::filesystem::path& path, const glm::vec3& position = glm::vec3(0),
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

/// The path of a shipped model by name: "models/<name>.glb" below the data folder.
std::filesystem::path modelPath(std::string_view name);

/// A magenta and black checker picture that marks a missing texture.
Texture missingTexture();

} // namespace engine

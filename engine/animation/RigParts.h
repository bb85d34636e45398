#pragma once
// Building blocks of the procedural rigs: bones and the primitive parts that hang from them.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
class Transform;
}

namespace engine::rig {

/// A turn of `deg` degrees about +X.
glm::quat rotX(float deg);
/// A turn of `deg` degrees about +Y.
glm::quat rotY(float deg);
/// A turn of `deg` degrees about +Z.
glm::quat rotZ(float deg);
/// The first transform named `name` at or below `root`, depth first; null when there is none.
Transform* findNode(Transform* root, std::string_view name);
/// Looks up every name below `root` (in order); answers an empty list, after one error line naming
/// `what` and the missing nodes, when any is missing.
std::vector<Transform*> findNodes(Transform* root, std::initializer_list<const char*> names,
                                  std::string_view what);
/// A new bone object under `parent`, at `at` relative to it.
Transform* makeBone(const char* name, Transform* parent, glm::vec3 at);
/// A visible part hanging from a bone: `mesh` scaled to `scale`, its centre at `offset` from the joint,
/// turned by `euler` degrees.
void addPart(Transform* bone, PrimitiveMesh mesh, glm::vec3 offset, glm::vec3 scale, glm::vec4 color,
             glm::vec3 euler = glm::vec3(0));

} // namespace engine::rig

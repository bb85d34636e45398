#pragma once
// Building blocks of the procedural rigs: turns, and finding or adding the named nodes they move.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <string_view>
#include <vector>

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

} // namespace engine::rig

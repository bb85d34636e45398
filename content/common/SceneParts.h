#pragma once
#include <string>
#include <string_view>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace content::common {

/// The first object named `name` below `root` (children, then their children, depth first; `root`
/// itself is not looked at), or null.
engine::Transform* findDescendant(engine::Transform* root, std::string_view name);

/// A play camera of one of the player's forms: tagged "MainCamera", the city's sky colour and view
/// range, blind to the minimap's marker layer, inactive until its form is in play.
engine::Camera* formCamera(const std::string& name);

/// A yellow arrow on the ground ahead of the player that points at the nearest objective: a root named
/// `name` carrying an `ArrowScript` (and a `TargetEdgePointer` for targets behind or out of view), its first
/// child the arrow itself. What it points at and whose form it stays with are the script's settings.
engine::GameObject* objectiveArrow(const std::string& name);

} // namespace content::common

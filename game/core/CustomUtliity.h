#pragma once
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

/// Small transform helpers shared by several screens.
struct CustomUtliity {
    /// Places `obj` at `pos` relative to its parent, turned by the Euler angles `rot` (degrees) relative
    /// to its parent.
    static void SetLocalPosition(engine::GameObject* obj, const glm::vec3& pos, const glm::vec3& rot);
};

} // namespace game

#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace game {

/// Finds room for one of the player's bodies: a place where its shape (the bounds of its solid colliders)
/// overlaps no solid collider of the world, so a change of form or a recovery never puts a body inside a
/// wall, a building or a car.
class FreePlacement {
public:
    /// Whether `body`, moved so its origin is at `at`, would overlap nothing solid but itself and
    /// `alsoIgnore` (the form it replaces) and their children.
    static bool fits(const engine::GameObject* body, const glm::vec3& at,
                     const engine::GameObject* alsoIgnore = nullptr);
    /// How far the body's origin sits above the bottom of its shape (0 without colliders).
    static float originAboveBottom(const engine::GameObject* body);
    /// `wanted` when the body fits there, else the nearest place on the same level (searched in rings
    /// half a metre apart out to `maxDistance`) where it fits; `wanted` when there is none.
    static glm::vec3 nearestFree(const engine::GameObject* body, const glm::vec3& wanted,
                                 const engine::GameObject* alsoIgnore = nullptr, float maxDistance = 12.f);
};

} // namespace game

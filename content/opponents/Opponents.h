#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content::city {
class City;
}

namespace content::opponents {

/// Number of soldier looks ("soldier_0" ... in the models folder).
inline constexpr int kSoldierLooks = 3;
/// Number of civilian looks ("civilian_0" ...).
inline constexpr int kCivilianLooks = 2;

/// A foot soldier in look `look` (wrapped to the looks there are): the humanoid model on the humanoid rig,
/// a `HumanoidAi` hunting the player's current form, a navigation agent, a body the player's shots, rams
/// and rockets hit, the rifle's muzzle with its flash, tracers, sparks where shots land, blood, a gun
/// sound; tagged "Enemy". Each copy is named "Enemy" plus a number counting the soldiers built in the
/// current scene from 1 ("Enemy1", "Enemy2" ...), so scripts can send it messages by name.
engine::Prefab soldierTemplate(int look);
/// The same soldier for the car game: a `LegacyEnemyAi` hunting whatever `findPlayer` answers, playing the
/// named clips "idle", "walk", "shootRocket" and "death" on its rig.
engine::Prefab legacySoldierTemplate(int look);
/// One template per soldier look, in look order.
std::vector<engine::Prefab> soldierTemplates();
/// Builds a soldier from `prefab` at a place and names it "Enemy<number>".
engine::GameObject* spawnSoldier(const engine::Prefab& prefab, int number, const glm::vec3& position,
                                 const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                 engine::Transform* parent = nullptr);

/// A passer-by in look `look`: the civilian model on the humanoid rig, a `CivilianAiController`, a
/// navigation agent and a body; tagged "Civilian". It stands still until given a route.
engine::Prefab civilianTemplate(int look);
/// Puts `count` passers-by on the sidewalks of `city`, each walking one of its sidewalk loops from a
/// point of it, under a new object "Civilians"; answers them.
std::vector<engine::GameObject*> spawnCivilians(const city::City& city, int count);

} // namespace content::opponents

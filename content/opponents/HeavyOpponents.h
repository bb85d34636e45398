#pragma once
#include <functional>

#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}

namespace content::opponents {

/// Finds what a heavy opponent aims at now: the player's current form when it is one the opponent faces,
/// else none.
using TargetFinder = std::function<engine::Transform*()>;

/// A walking mech in look `look` (0 to 2, wrapped): the mech model on the mech rig, a `MechEnemyAi` that
/// chases within 60 m and stands to fire cannon volleys within 30 m, a navigation agent, a body the
/// player's shots hit, a red dot on the minimap; tagged "Enemy", named "Mech" plus a number counting the
/// mechs of the scene from 1.
engine::Prefab mechTemplate(int look, TargetFinder findTarget);
/// An anti-aircraft gun for a rooftop: the gun model whose turret turns and elevates after the target
/// within 120 m and fires a flak shell every 2 s; tagged "Enemy", named "AAGun" plus a number.
engine::Prefab aaGunTemplate(TargetFinder findTarget);
/// A battleship: the ship's hull takes the damage, and its three turrets fire shells at the target within
/// 120 m until the hull goes down; tagged "Enemy", named "Battleship" plus a number.
engine::Prefab battleshipTemplate(TargetFinder findTarget);

} // namespace content::opponents

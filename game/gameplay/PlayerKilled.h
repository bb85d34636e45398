#pragma once
#include <functional>

namespace game {

/// Tells the level flow that the player died. Until the level flow is in the scene, a log line says so and
/// the listener set with `setPlayerKilledListener` (if any) is called.
void reportPlayerKilled();
/// Who hears of the player's death (the level flow sets itself here); reset with every world.
void setPlayerKilledListener(std::function<void()> listener);

} // namespace game

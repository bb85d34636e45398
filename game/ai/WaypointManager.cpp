/*
 * Rebuilds the marker list at start from a search by type, dropping earlier entries.
 */
#include "game/ai/WaypointManager.h"

#include "engine/core/World.h"

namespace game {

void WaypointManager::start() {
    Waypoints.clear();
    for (auto* w : engine::findObjectsOfType<Waypoint>())
        Waypoints.push_back(w);
}

} // namespace game

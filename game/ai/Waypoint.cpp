/*
 * Switches off the marker's mesh renderer at start; a marker without one is left alone.
 */
#include "game/ai/Waypoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Waypoint::start() {
    if (auto* renderer = getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
}

} // namespace game

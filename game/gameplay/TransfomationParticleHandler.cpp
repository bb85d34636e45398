/*
 * Switches its own object off through a delayed call made at each enabling.
 */
#include "game/gameplay/TransfomationParticleHandler.h"

#include "engine/core/GameObject.h"

namespace game {

void TransfomationParticleHandler::onEnable() {
    invoke("ToFalse", 2.0, [this] { gameObject()->setActive(false); });
}

} // namespace game

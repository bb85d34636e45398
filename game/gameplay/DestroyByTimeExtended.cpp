/*
 * Schedules the removal once, in start; later lifeTime changes have no effect.
 */
#include "game/gameplay/DestroyByTimeExtended.h"

#include "engine/core/World.h"

namespace game {

void DestroyByTimeExtended::start() {
    engine::destroy(gameObject(), lifeTime);
}

} // namespace game

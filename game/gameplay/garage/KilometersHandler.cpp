#include "game/gameplay/garage/KilometersHandler.h"
#include "game/data/ProgressPrefs.h"

#include "engine/core/Log.h"

namespace game {

void KilometersHandler::onExit() {
    ISinMovement = false;
    flush();
    engine::Log::info("Out");
}

void KilometersHandler::flush() {
    if (pending_ == 0) return;
    // read at the moment of writing: enemy kills add to the same value in between
    ProgressPrefs::addKilometers(pending_);
    pending_ = 0;
}

void KilometersHandler::fixedUpdate() {
    if (!ISinMovement) return;
    if (++pending_ >= kStepsPerWrite) flush();
}

void KilometersHandler::onDisable() {
    flush();
}

} // namespace game

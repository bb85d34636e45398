#include "game/gameplay/garage/KilometersHandler.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

void KilometersHandler::onExit() {
    ISinMovement = false;
    engine::Log::info("Out");
}

void KilometersHandler::fixedUpdate() {
    if (ISinMovement)
        engine::PlayerPrefs::setInt("KiloMeters", engine::PlayerPrefs::getInt("KiloMeters", 0) + 1);
}

} // namespace game

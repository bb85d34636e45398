/*
 * Keeps a reference to one current step; calls that cannot be honoured are logged and leave that
 * reference unchanged.
 */
#include "game/missions/CustomTutorial.h"

#include "engine/core/Log.h"
#include "game/missions/MiniTutorial.h"

namespace game {

void CustomTutorial::InitTutorial(MiniTutorial* t) {
    if (runningTutorial) {
        engine::Log::info("Unable to init tutorial");
        return;
    }
    currentTutorial_ = t;
}

void CustomTutorial::StartTutorial(MiniTutorial* t, const std::function<void()>& act) {
    if (!t || runningTutorial) {
        engine::Log::info("Can't start tutorial at this point");
        return;
    }
    // Stored before `act` runs, so the callback can already read the step through `current()`.
    currentTutorial_ = t;
    if (act) act();
}

void CustomTutorial::EndTutorail() {
    if (!currentTutorial_) {
        engine::Log::error("No tutorial is running yet");
        return;
    }
    currentTutorial_ = {};
}

} // namespace game

/*
 * Steps a label through four loading texts in a routine started with the object, holding them for
 * 2 + 2 + 2 + 1 = 7 seconds.
 */
#include "game/frontend/NewSplash.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void NewSplash::start() {
    startRoutine(LoadGame({}));
}

engine::Routine NewSplash::LoadGame(std::string /*sceneName*/) {
    engine::Time::setTimeScale(1);
    const std::pair<const char*, double> steps[] = {
        {"LOADING", 2}, {"LOADING.", 2}, {"LOADING..", 2}, {"LOADING...", 1}};
    for (const auto& [text, seconds] : steps) {
        // A missing label skips only the text; the waits still run.
        if (auto* label = timepassStrings.get()) label->setText(text);
        co_await engine::waitSeconds(seconds);
    }
}

} // namespace game

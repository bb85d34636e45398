/*
 * Shows coins and fuel from the game state, rewriting a text only when its number changes.
 */
#include "game/gameplay/garage/PlayCounters.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/GameStateController.h"
#include "game/data/GlobalGameManager.h"

namespace game {

void PlayCounters::update() {
    auto* ggm = GlobalGameManager::Instance();
    GameStateController* s = ggm ? ggm->gameStateController.get() : nullptr;
    if (!s) return;
    show(coins.get(), "COINS ", s->getCurrentCoins(), coins_);
    show(fuel.get(), "FUEL ", s->getCurrentNitro(), fuel_);
}

void PlayCounters::show(engine::ui::Text* t, const char* caption, int value, Shown& shown) {
    if (!t) return;
    // The first value seen comes up without a flash, since `known` is still false. A later change,
    // say 120 to 150, restarts the full 0.8 seconds, counted in unscaled time so that they run out
    // even while play is stopped.
    if (!shown.known || value != shown.value) {
        if (shown.known) shown.flash = kFlash;
        shown = {value, true, shown.flash};
        t->setText(caption + std::to_string(value));
    }
    shown.flash = std::max(0.f, shown.flash - engine::Time::unscaledDeltaTime());
    t->setColor(shown.flash > 0 ? engine::ui::Color{1.f, 0.85f, 0.1f, 1} : engine::ui::Color{1, 1, 1, 1});
}

} // namespace game

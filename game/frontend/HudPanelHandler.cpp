/*
 * Fills the top bar's labels from the garage state and the two catalogues, and swaps the bar
 * between a menu and a play layout. Enabling the object and entering a menu or play scene both
 * lead to refreshView, which reads the values afresh, so no balance is cached here. The layout
 * follows the scene name alone, and only for changes after start has subscribed; a scene that is
 * neither menu nor play leaves the bar as it was.
 */
#include "game/frontend/HudPanelHandler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/MainMenuUIHandler.h"

namespace game {

namespace {
// A label whose reference yields null is skipped, so callers need not check each one.
void setText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (auto* t = label.get()) t->setText(std::move(text));
}
} // namespace

std::string HudPanelHandler::coinsToGoText(std::int32_t coins, std::int32_t price, const std::string& name) {
    // Widening to 64 bits before subtracting keeps extreme values from overflowing; 200 coins
    // against a price of 500 give 300.
    const auto gap = std::abs(static_cast<std::int64_t>(coins) - price);
    return "<b><color=yellow>" + std::to_string(gap) + "</color></b> Coins To \n" + name;
}

void HudPanelHandler::onEnable() {
    refreshView();
}

void HudPanelHandler::start() {
    sceneChange_ = engine::SceneManager::activeSceneChanged().subscribe(
        [this](engine::Scene, engine::Scene next) { sceneChanged(next.name); });
}

void HudPanelHandler::refreshView() {
    auto* state = GarageUi::state();
    if (state && !state->stateTable()) state = nullptr; // not loaded yet: zeros, without asking the table
    const std::int32_t coins = state ? state->getCurrentCoins() : 0;
    setText(coinText, std::to_string(coins));
    setText(fuelText, std::to_string(state ? state->getCurrentNitro() : 0));
    auto* robots = GarageUi::robots();
    // A missing catalogue and a catalogue with nothing left locked both end as null, and so as
    // "Not Available".
    auto* robot = robots ? robots->getNextLockedRobot() : nullptr;
    setText(robotCoinsToGo,
            robot ? coinsToGoText(coins, robot->getPrice(), robot->carModel().name) : "Not Available");
    auto* cars = GarageUi::cars();
    auto* car = cars ? cars->getNextLockedCar() : nullptr;
    setText(carCoinsToGo,
            car ? coinsToGoText(coins, car->getPrice(), car->carModel().carName) : "Not Available");
}

void HudPanelHandler::changeTitle(std::optional<std::string> title) {
    setText(windowTitle, title.value_or(""));
}

void HudPanelHandler::showHudPanel(bool shouldShowBackButton) {
    GarageUi::setActive(hudPanel, true);
    GarageUi::setActive(backButton, shouldShowBackButton);
}

void HudPanelHandler::hideHudPanel() {
    GarageUi::setActive(hudPanel, false);
}

void HudPanelHandler::backButtonPressed() {
    // Without a live menu the press does nothing.
    if (auto* menu = MainMenuUIHandler::instance()) menu->navigateBack();
}

void HudPanelHandler::sceneChanged(const std::string& sceneName) {
    std::string lower = sceneName;
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // every play scene plays ("GamePlay", the arena's "GamePlay_Tovin_New 2"): the menu's bar must not
    // stay over the arena with its title, a back button that leads nowhere and the next-item hints
    const bool gameplay = lower.starts_with("gameplay");
    // the counters were last written before the start-up load had read the state file
    if (lower == "mainmenu" || gameplay) refreshView();
    // Unlike the play branch, this one leaves the title's text alone.
    if (lower == "mainmenu") {
        GarageUi::setActive(hudPanel, true);
        GarageUi::setActive(backButton, true);
        GarageUi::setActive(powerPanel, false);
        for (auto& box : hintBoxes)
            GarageUi::setActive(box, true);
    } else if (gameplay) {
        changeTitle(std::nullopt); // no menu panel is open in play
        GarageUi::setActive(backButton, false);
        // Needed when hideHudPanel ran earlier: the counters and the health bar's group are wanted
        // in play.
        GarageUi::setActive(hudPanel, true);
        GarageUi::setActive(powerPanel, true);
        for (auto& box : hintBoxes)
            GarageUi::setActive(box, false);
    }
}

} // namespace game

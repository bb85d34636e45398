/*
 * Prepares the surroundings of the welcome panel when it opens, and starts the gift overlay. The
 * menu handler activates the panel and then calls panelEnabled, which calls back into that handler
 * to show the equipped car and robot.
 */
#include "game/frontend/MainMenuPanelHandler.h"

#include "engine/core/GameObject.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/GlobalGiftManager.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/StatsPanel.h"

namespace game {

void MainMenuPanelHandler::panelEnabled() {
    for (const auto& button : mainMenuVideoButtons)
        GarageUi::setActive(button, true);
    auto* menu = MainMenuUIHandler::instance();
    if (menu) GarageUi::setActive(menu->bottomButtonBar, true);
    if (auto* host = PermenentUIPanelHandler::Instance()) {
        // The back button leads to this very panel, so it is hidden here.
        if (auto* hud = host->hud.get()) GarageUi::setActive(hud->backButton, false);
        if (StatsPanel* stats = host->carStatsPanel.get()) {
            stats->gameObject()->setActive(true);
            stats->populateDialsAndNumbers(StatsPanel::equippedCar(), nullptr);
        }
    }
    if (menu) {
        menu->setBikeActive(MainMenuUIHandler::equippedCarIndex(), PanelState::mainMenu);
        menu->setRobotActive(MainMenuUIHandler::equippedRobotIndex(), PanelState::mainMenu);
    }
}

void MainMenuPanelHandler::achievementsButtonPressed() {
    // Stays hidden until the next panelEnabled turns the whole list on again.
    if (mainMenuVideoButtons.size() > 1) GarageUi::setActive(mainMenuVideoButtons[1], false);
    // No callback is passed because nothing here depends on the answer; the gift manager checks
    // for an empty one before calling.
    if (auto* gifts = GlobalGiftManager::Instance()) gifts->initGiftSystemAndGiveGift(0, true, nullptr);
}

} // namespace game

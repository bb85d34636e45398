/*
 * Turns the item on show into a lock, a label and a buy or select button, and carries out a
 * purchase. The item itself comes from the subclass through virtual getters, while the index is
 * kept here. After a purchase the subclass's own navigation step runs with 0, so model, label and
 * buttons are read afresh.
 */
#include "game/frontend/GaragePanelHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameStateController.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/MainMenuUIHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/StatsPanel.h"
#include "game/services/GlobalSoundManager.h"

namespace game {

void GaragePanelHandler::setApproproateButton() {
    if (!hasItem()) return;
    auto* label = carPrice.get();
    if (itemBought()) {
        // parseInt gives an optional: a key that is no number yields none, which equals no index,
        // so the item reads "OWNED".
        const bool selected = GarageUi::parseInt(selectedKey()) == currentBikeIndex;
        if (label) label->setText(selected ? "SELECTED" : "OWNED");
        GarageUi::setActive(selectButton, true);
        GarageUi::setActive(buyButton, false);
        GarageUi::setActive(lockedImage, false);
    } else {
        GarageUi::setActive(lockedImage, true);
        GarageUi::setActive(buyButton, true);
        GarageUi::setActive(selectButton, false);
        if (label) label->setText(std::to_string(itemPrice()) + "\n BUY");
    }
}

// With 5 items and index 4, a step of 1 gives 5 and is clamped back to 4, so there is no wrapping.
// An empty catalogue makes last 0, and the result is 0.
int GaragePanelHandler::stepped(int step, std::size_t count) const {
    const int last = std::max(0, static_cast<int>(count) - 1);
    return std::clamp(currentBikeIndex + step, 0, last);
}

void GaragePanelHandler::buyItem(std::int32_t price, const std::function<void()>& record,
                                 const std::string& content, const std::string& shortage) {
    if (GarageUi::coins() < price) {
        GarageUi::notEnoughMoney(shortage);
        return;
    }
    {
        // The block ends oneSave before the refresh and the message below.
        GameStateController::OneSave oneSave(GarageUi::state()); // the item and its price together
        record();
        GarageUi::addCoins(-price);
    }
    navigationButotnClicked(0);
    GarageUi::message("OnScreenMessageCenter", "GOOD JOB!", content, 3, [](bool) {});
    GarageUi::playVoice(&GlobalSoundManager::shortSiren);
}

void GaragePanelHandler::hideMenuBars(const engine::Ref<engine::GameObject>& hint) {
    if (auto* hud = PermenentUIPanelHandler::Hud()) GarageUi::setActive(hud->backButton, false);
    if (auto* menu = MainMenuUIHandler::instance()) GarageUi::setActive(menu->bottomButtonBar, false);
    GarageUi::setActive(hint, false);
}

StatsPanel* GaragePanelHandler::shownStats() {
    auto* host = PermenentUIPanelHandler::Instance();
    StatsPanel* panel = host ? host->carStatsPanel.get() : nullptr;
    if (panel) panel->gameObject()->setActive(true);
    return panel;
}

} // namespace game

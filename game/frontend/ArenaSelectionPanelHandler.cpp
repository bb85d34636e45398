/*
 * Drives level choice, play and purchase from two selected indexes, which chosenKey joins into the
 * catalogue key for look-ups. A press stores the index, then refreshes the preview and the
 * buttons, and passes the key of an unlocked level to GlobalGameManager. Buying takes its price
 * from the label that showAppropriateButton last wrote, so that method has to run after a change
 * of choice or lock state.
 */
#include "game/frontend/ArenaSelectionPanelHandler.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/GameStateController.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"
#include "game/frontend/HudPanelHandler.h"
#include "game/frontend/PermenentUIPanelHandler.h"
#include "game/frontend/ShopPanelHandler.h"
#include "game/frontend/StatsPanel.h"

namespace game {

void ArenaSelectionPanelHandler::onEnable() {
    panelEnabled();
}

std::string ArenaSelectionPanelHandler::chosenKey() const {
    return std::to_string(currentlySelectedSectionIndex) + "-" + std::to_string(currentlySelectedLevelIndex);
}

void ArenaSelectionPanelHandler::preview(int index) {
    if (index < 0 || index >= static_cast<int>(allLevelImages.size())) return;
    auto* thumb = allLevelImages[static_cast<std::size_t>(index)].get();
    auto* big = bigThumbImage.get();
    if (!thumb || !big || !thumb->sprite()) return;
    // a new sprite of the thumbnail's picture, cut like the preview's own sprite
    auto sprite = std::make_shared<engine::ui::Sprite>(*thumb->sprite());
    // Changing the copy leaves the thumbnail's shared sprite as it was. While the preview has no
    // sprite yet, the thumbnail's own uv is kept.
    if (const auto& current = big->sprite()) sprite->uv = current->uv;
    big->setSprite(std::move(sprite));
}

void ArenaSelectionPanelHandler::panelEnabled() {
    preview(0);
    if (auto* host = PermenentUIPanelHandler::Instance()) {
        if (StatsPanel* stats = host->carStatsPanel.get()) stats->gameObject()->setActive(false);
        if (auto* hud = host->hud.get()) GarageUi::setActive(hud->backButton, true);
    }
    setAppropriateLocks();
    showAppropriateButton();
}

void ArenaSelectionPanelHandler::setAppropriateLocks() {
    auto* levels = GarageUi::levels();
    if (!levels) return;
    std::size_t i = 0;
    for (const auto& [key, level] : levels->controllers()) {
        // Overlays are paired with levels by position, so the loop stops at the shorter list;
        // surplus overlays keep their state.
        if (i >= allLockedImages.size()) break;
        GarageUi::setActive(allLockedImages[i++], !level->getIfUnlocked());
    }
}

bool ArenaSelectionPanelHandler::showAppropriateButton() {
    auto* levels = GarageUi::levels();
    auto* level = levels ? levels->getLevelModelControllerForKey(chosenKey()) : nullptr;
    // Without a catalogue or a matching level both buttons are hidden, so an unknown choice can be
    // neither played nor bought.
    if (!level) {
        GarageUi::setActive(playButton, false);
        GarageUi::setActive(buyButton, false);
        return false;
    }
    if (level->getIfUnlocked()) {
        GarageUi::setActive(playButton, true);
        GarageUi::setActive(buyButton, false);
        return true;
    }
    GarageUi::setActive(playButton, false);
    GarageUi::setActive(buyButton, true);
    if (auto* label = priceText.get()) label->setText(std::to_string(level->getLevelCost()));
    return false;
}

void ArenaSelectionPanelHandler::arenaBtnClicked(int index) {
    currentlySelectedLevelIndex = index;
    preview(index);
    // Pressing a locked level moves the preview and the price, but selectedLevel keeps its earlier
    // value until that level is bought.
    if (showAppropriateButton())
        if (auto* manager = GlobalGameManager::Instance()) manager->selectedLevel = chosenKey();
}

void ArenaSelectionPanelHandler::playButtonPressed() {
    engine::SceneManager::loadScene("GamePlay_Tovin_New 2");
}

void ArenaSelectionPanelHandler::buyButtonPressed() {
    auto* label = priceText.get();
    // With no label or no number in it there is no price, and the press only refreshes the locks
    // and buttons.
    const auto price = label ? GarageUi::parseInt(label->text()) : std::nullopt;
    auto* levels = GarageUi::levels();
    if (price && levels) {
        // Coins equal to the price are enough: 500 coins buy a level at 500 and leave 0.
        if (GarageUi::coins() < *price) {
            if (auto* host = PermenentUIPanelHandler::Instance(); host && host->shopPanel)
                host->shopPanel->gameObject()->setActive(true);
        } else {
            const std::string key = chosenKey();
            // Has to open before the unlock and outlast the charge, as both belong to its scope.
            GameStateController::OneSave oneSave(GarageUi::state()); // the level and its price together
            levels->unlockThisLevel(key);
            GarageUi::addCoins(-*price);
            if (auto* manager = GlobalGameManager::Instance()) manager->selectedLevel = key;
        }
    }
    // Runs on each path; after a purchase it takes the lock overlay away and puts play in place of
    // buy.
    setAppropriateLocks();
    showAppropriateButton();
}

} // namespace game

/*
 * Owns the level controllers in a map sorted by key text and answers look-ups, unlocks and the
 * affordability query from it. The pointers it lends out stay valid until Init clears the map or
 * the factory is destroyed. Coins are compared here but not taken, so the caller that unlocks a
 * level has to charge for it.
 */
#include "game/data/LevelFactory.h"

#include "engine/core/Log.h"
#include "game/data/ItemFactory.h"
#include "game/services/ZunAnalyticsManager.h"

namespace game {

bool LevelFactory::addLevelModelController(const std::string& key,
                                           std::unique_ptr<LevelModelController> controller) {
    if (!controller) {
        return false;
    }
    // The controller was passed by value, so a refused duplicate is destroyed on return, while
    // pointers to the first entry stay valid.
    if (allLevelModelControllers.contains(key)) {
        engine::Log::error("Level key \"" + key + "\" is already registered; the later entry is skipped");
        return false;
    }
    allLevelModelControllers.emplace(key, std::move(controller));
    return true;
}

LevelModelController* LevelFactory::getLevelModelControllerForKey(std::string_view key) const {
    auto it = allLevelModelControllers.find(key);
    return it == allLevelModelControllers.end() ? nullptr : it->second.get();
}

void LevelFactory::unlockThisLevel(const std::string& lvlKey) {
    if (auto* analytics = ZunAnalyticsManager::Instance()) {
        analytics->ReportGeneralEvent("Inapp", "LevelUnlocked", lvlKey);
    }
    auto* controller = getLevelModelControllerForKey(lvlKey);
    if (!controller) {
        engine::Log::error("Level \"" + lvlKey + "\" is not in the catalogue; nothing was unlocked");
        return;
    }
    controller->unlockThisLevel();
}

std::optional<std::string> LevelFactory::isThereALevelThatCanBeBought() const {
    for (const auto& [key, controller] : allLevelModelControllers) {
        // A cost equal to the balance counts: 100 coins pay for a level costing 100.
        if (!controller->getIfUnlocked() && controller->getLevelCost() <= currentCoinsForCatalogue()) {
            return controller->getLevelName();
        }
    }
    return std::nullopt;
}

} // namespace game

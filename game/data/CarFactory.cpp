/*
 * Answers shop queries about cars and passes a purchase on to the car's controller. Which car
 * qualifies is decided by the inherited searches; the coin balance comes from the game state.
 */
#include "game/data/CarFactory.h"

#include "game/data/GlobalGameManager.h"
#include "game/services/ZunAnalyticsManager.h"

namespace game {

// Without a manager or its state controller the balance reads 0.
std::int32_t currentCoinsForCatalogue() {
    auto* manager = GlobalGameManager::Instance();
    return manager && manager->gameStateController ? manager->gameStateController->getCurrentCoins() : 0;
}

std::optional<std::string> CarFactory::isThereACarThatCanBeBought(bool returnKey) const {
    const auto* entry = firstAffordable();
    if (!entry) {
        return std::nullopt;
    }
    return returnKey ? entry->first : entry->second->carModel().carName;
}

CarModelController* CarFactory::getNextLockedCar() const {
    return firstLocked();
}

void CarFactory::buyThisCar(const std::string& carKey) {
    // Looked up before anything else, so an unknown key is not reported as a sale either.
    auto* controller = getCarModelControllerForKey(carKey);
    if (!controller) {
        return;
    }
    if (auto* analytics = ZunAnalyticsManager::Instance()) {
        analytics->ReportGeneralEvent("Buy", "Car Purchse", carKey);
    }
    controller->buyThisCar();
}

} // namespace game

/*
 * Adds the robot queries to the shared registry: the base class does the searches in key order,
 * and buying is passed to the robot's controller without checking or charging coins.
 */
#include "game/data/RobotFactory.h"

#include "game/services/ZunAnalyticsManager.h"

namespace game {

std::optional<std::string> RobotFactory::isThereARobotThatCanBeBought(bool returnKey) const {
    const auto* entry = firstAffordable();
    if (!entry) {
        return std::nullopt;
    }
    return returnKey ? entry->first : entry->second->carModel().name;
}

RobotModelController* RobotFactory::getNextLockedRobot() const {
    return firstLocked();
}

void RobotFactory::buyThisCar(const std::string& carKey) {
    auto* controller = getCarModelControllerForKey(carKey);
    // Checked before the report, so an unregistered key sends no event.
    if (!controller) {
        return;
    }
    if (auto* analytics = ZunAnalyticsManager::Instance()) {
        analytics->ReportGeneralEvent("Unlocked", "RobotUnlocked", carKey);
    }
    controller->buyThisRobot();
}

} // namespace game

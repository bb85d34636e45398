#pragma once
#include <optional>
#include <string>

#include "game/data/ItemFactory.h"
#include "game/data/RobotModelController.h"

namespace game {

/// Every robot of the catalogue, by key, with the queries of the hangar and the HUD.
class RobotFactory : public ItemFactory<RobotModelController> {
public:
    /// The first robot in key order that is not owned and that the coins pay for: its key with
    /// `returnKey`, else its display name; none when there is none.
    std::optional<std::string> isThereARobotThatCanBeBought(bool returnKey) const;
    /// The first robot in key order that is not owned and costs at least the coins, or none.
    RobotModelController* getNextLockedRobot() const;
    /// Buys a registered robot: reports the unlock, marks it owned, records it (which saves).
    /// An unregistered key does nothing.
    void buyThisCar(const std::string& carKey);
};

} // namespace game

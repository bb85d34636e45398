#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/GenericUpgradeGroupModel.h"
#include "kits/plist/Table.h"

namespace game {

/// One car of the catalogue: its record, whether the player owns it, its upgrades.
class CarModel {
public:
    /// Display name (the record's "name"); empty when the record has none.
    std::string carName;
    /// Catalogue key ("vehicle_" + index); empty when the record has none.
    std::string carKey;
    /// One group per entry of the record's "Upgrades" table.
    std::vector<GenericUpgradeGroupModel> allUpgradeModelGroups;
    /// Bought upgrades, each the group name directly followed by the bought level text.
    std::vector<std::string> upgradesBought;
    /// Whether the player owns the car.
    bool isCarBought = false;
    /// The record itself; the controller reads the figures from it.
    std::shared_ptr<kits::plist::Table> myHash;

    /// Fills the model from a car record.
    void initWithDic(std::shared_ptr<kits::plist::Table> inputHash);
};

/// Fills upgrade groups from a record's optional "Upgrades" table (shared by cars and robots).
std::vector<GenericUpgradeGroupModel> readUpgradeGroups(const std::shared_ptr<kits::plist::Table>& record);

} // namespace game

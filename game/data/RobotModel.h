#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/GenericUpgradeGroupModel.h"
#include "kits/plist/Table.h"

namespace game {

/// One robot of the catalogue: its record, whether the player owns it, its upgrades.
class RobotModel {
public:
    /// Display name (the record's "name"); empty when the record has none.
    std::string name;
    /// Catalogue key ("robot_" + index); empty when the record has none.
    std::string key;
    /// One group per entry of the record's "Upgrades" table.
    std::vector<GenericUpgradeGroupModel> allUpgradeModelGroups;
    /// Bought upgrades, each the group name directly followed by the bought level text.
    std::vector<std::string> upgradesBought;
    /// Whether the player owns the robot.
    bool isCarBought = false;
    /// The record itself; the controller reads the figures from it.
    std::shared_ptr<kits::plist::Table> myHash;

    /// Fills the model from a robot record.
    void initWithDic(std::shared_ptr<kits::plist::Table> inputHash);
};

} // namespace game

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GenericUpgradeModel.h"
#include "kits/plist/List.h"

namespace game {

/// A named group of upgrades of one car or robot, in catalogue order.
class GenericUpgradeGroupModel {
public:
    /// The group's key in the record's "Upgrades" table.
    std::string groupName;

    /// Takes the group name and makes one upgrade per record of the list (other elements are error lines).
    void initWithDic(std::string inName, const std::shared_ptr<kits::plist::List>& inputHash);
    /// The upgrades in catalogue order.
    const std::vector<GenericUpgradeModel>& upgrades() const { return allUpgradeModels; }
    /// Reads a signed stat text; the same rule as `GenericUpgradeModel::parseThisString`.
    static std::optional<float> parseThisString(std::string_view str) {
        return GenericUpgradeModel::parseThisString(str);
    }

private:
    std::vector<GenericUpgradeModel> allUpgradeModels;
};

} // namespace game

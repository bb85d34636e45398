#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kits/plist/Table.h"

namespace game {

/// One upgrade of a car or robot as the catalogue describes it.
class GenericUpgradeModel {
public:
    /// Display name ("name").
    std::string upgradeName;
    /// Key of the upgrade ("uniqueName").
    std::string upgradeKey;
    /// Coin price, as stored ("priceMoney").
    std::string moneyCost;
    /// Gold price, as stored ("priceGold").
    std::string goldCost;
    /// Stat name to signed change, one entry per readable entry of "stats".
    std::map<std::string, float> upgradeValues;

    /// Fills the model from an upgrade record; a stat whose text is not a signed number is an error line
    /// and is left out.
    void initWithDic(const std::shared_ptr<kits::plist::Table>& inputHash);
    /// Reads a signed stat text: the first character is the sign ("+" plus, anything else minus), the
    /// rest a decimal number. None for a text of one character or less, or an unreadable rest.
    static std::optional<float> parseThisString(std::string_view str);
};

} // namespace game

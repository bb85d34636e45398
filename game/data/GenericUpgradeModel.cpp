/*
 * Fills an upgrade from its catalogue record: names and costs stay as text, and stats become
 * signed numbers. A missing text becomes an empty string, and a stat that cannot be read is logged
 * and left out without stopping the others.
 */
#include "game/data/GenericUpgradeModel.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "game/data/HashTableDB.h"

namespace game {

void GenericUpgradeModel::initWithDic(const std::shared_ptr<kits::plist::Table>& inputHash) {
    upgradeName = HashTableDB::getText(inputHash, "name").value_or("");
    upgradeKey = HashTableDB::getText(inputHash, "uniqueName").value_or("");
    moneyCost = HashTableDB::getText(inputHash, "priceMoney").value_or("");
    goldCost = HashTableDB::getText(inputHash, "priceGold").value_or("");
    upgradeValues.clear();
    auto stats = HashTableDB::getTable(inputHash, "stats");
    if (!stats) {
        return;
    }
    for (const auto& [stat, value] : *stats) {
        const std::string* text = value.textPointer();
        std::optional<float> parsed = text ? parseThisString(*text) : std::nullopt;
        if (!parsed) {
            engine::Log::error("Upgrade \"" + upgradeKey + "\": stat \"" + stat + "\" holds \"" +
                               (text ? *text : value.describe()) +
                               "\", which is not a signed number; skipped");
            continue;
        }
        upgradeValues[stat] = *parsed;
    }
}

std::optional<float> GenericUpgradeModel::parseThisString(std::string_view str) {
    // A sign alone, or an empty text, holds no number.
    if (str.size() <= 1) {
        return std::nullopt;
    }
    // The sign is cut off by hand because from_chars does not accept a leading "+".
    std::string_view rest = str.substr(1);
    float number = 0;
    auto [end, ec] =
        std::from_chars(rest.data(), rest.data() + rest.size(), number, std::chars_format::fixed);
    // The whole rest must be used up: "+1.5x" stops at the "x" and is refused. The finite test
    // turns down "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || end != rest.data() + rest.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return str.front() == '+' ? number : -number;
}

} // namespace game

/*
 * Turns a property-list record into a car's name, key and upgrade groups. Malformed upgrade data
 * is logged and left out, so the rest of the car still loads.
 */
#include "game/data/CarModel.h"

#include "engine/core/Log.h"
#include "game/data/HashTableDB.h"

namespace game {

std::vector<GenericUpgradeGroupModel> readUpgradeGroups(const std::shared_ptr<kits::plist::Table>& record) {
    std::vector<GenericUpgradeGroupModel> groups;
    // Having no upgrades is normal and gives an empty list without a log entry, unlike an entry of
    // the wrong type.
    if (!record || !record->contains("Upgrades")) {
        return groups;
    }
    auto upgrades = record->getTable("Upgrades");
    if (!upgrades) {
        engine::Log::error("\"Upgrades\" of \"" + record->getText("key").value_or("?") +
                           "\" is not a table; skipped");
        return groups;
    }
    for (const auto& [name, value] : *upgrades) {
        auto list = value.asList();
        if (!list) {
            engine::Log::error("Upgrade group \"" + name + "\" is not a list; skipped");
            // Only this group is dropped; the ones before and after it are kept.
            continue;
        }
        GenericUpgradeGroupModel group;
        group.initWithDic(name, list);
        groups.push_back(std::move(group));
    }
    return groups;
}

void CarModel::initWithDic(std::shared_ptr<kits::plist::Table> inputHash) {
    // The reads below use `myHash` because `inputHash` is empty after the move.
    myHash = std::move(inputHash);
    carName = HashTableDB::getText(myHash, "name").value_or("");
    carKey = HashTableDB::getText(myHash, "key").value_or("");
    allUpgradeModelGroups = readUpgradeGroups(myHash);
}

} // namespace game

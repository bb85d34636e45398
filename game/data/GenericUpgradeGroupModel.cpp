/*
 * Builds a group's upgrades from a catalogue list, keeping their order and passing over elements
 * that are not records.
 */
#include "game/data/GenericUpgradeGroupModel.h"

#include "engine/core/Log.h"

namespace game {

void GenericUpgradeGroupModel::initWithDic(std::string inName,
                                           const std::shared_ptr<kits::plist::List>& inputHash) {
    groupName = std::move(inName);
    // Clearing first lets a group be filled again without keeping old upgrades; a null list leaves
    // it named but empty.
    allUpgradeModels.clear();
    if (!inputHash) {
        return;
    }
    for (std::size_t i = 0; i < inputHash->size(); ++i) {
        auto record = inputHash->getTable(i);
        if (!record) {
            engine::Log::error("Upgrade group \"" + groupName + "\": entry " + std::to_string(i) +
                               " is not an upgrade record; skipped");
            continue;
        }
        GenericUpgradeModel upgrade;
        upgrade.initWithDic(record);
        allUpgradeModels.push_back(std::move(upgrade));
    }
}

} // namespace game

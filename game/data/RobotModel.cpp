/*
 * Fills a robot model from its record, which stays shared for later reads.
 */
#include "game/data/RobotModel.h"

#include "game/data/CarModel.h"
#include "game/data/HashTableDB.h"

namespace game {

void RobotModel::initWithDic(std::shared_ptr<kits::plist::Table> inputHash) {
    // The parameter is empty after this move, so the reads below must go through the member.
    myHash = std::move(inputHash);
    name = HashTableDB::getText(myHash, "name").value_or("");
    key = HashTableDB::getText(myHash, "key").value_or("");
    allUpgradeModelGroups = readUpgradeGroups(myHash);
}

} // namespace game

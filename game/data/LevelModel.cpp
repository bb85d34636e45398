/*
 * Fills a level model from its record and key parts; section "0" and level "3" give "0-3".
 */
#include "game/data/LevelModel.h"

namespace game {

void LevelModel::initWithDic(std::string section, std::string level,
                             std::shared_ptr<kits::plist::Table> inputHash) {
    hashtable = std::move(inputHash);
    sectionNumber = std::move(section);
    levelNumber = std::move(level);
    levelKey = sectionNumber + "-" + levelNumber;
}

} // namespace game

#pragma once
#include <memory>
#include <string>

#include "kits/plist/Table.h"

namespace game {

/// One level (arena) of the catalogue: its record, its key and whether the player has unlocked it.
class LevelModel {
public:
    /// The section key; "0" until filled.
    std::string sectionNumber = "0";
    /// The level's key within its section; "0" until filled.
    std::string levelNumber = "0";
    /// Section + "-" + level; "0-0" until filled.
    std::string levelKey = "0-0";
    /// Whether the player has unlocked the level.
    bool isUnlocked = false;
    /// The level record; the controller reads the figures from it.
    std::shared_ptr<kits::plist::Table> hashtable;

    /// Keeps the record and forms the key from section and level.
    void initWithDic(std::string section, std::string level, std::shared_ptr<kits::plist::Table> inputHash);
};

} // namespace game

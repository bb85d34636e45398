#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/JsonFwd.h"

namespace game {

/// One campaign level as the menus and the level flow see it.
struct LevelModelFly {
    std::string levelTitle = "Level"; ///< shown on the level button
    std::string levelDescription;     ///< shown with the level
    std::int32_t totalEnemies = 0;    ///< enemies the gameplay spawns for this level
    std::int32_t maxInWaves = 0;      ///< the most enemies of one wave
    std::string playerType = "Robot"; ///< the kind of player the level is made for
    bool locked = true;               ///< whether the level cannot be chosen yet
    bool unlockNextOnSucces = true;   ///< finishing this level unlocks the next one
    std::string imageLink;            ///< picture name in the resources folder "UI/LevelImages/"
    std::string objective;            ///< the mission statement shown at level start

    friend bool operator==(const LevelModelFly&, const LevelModelFly&) = default;
};

IP_JSON_DECLARE(LevelModelFly)

} // namespace game

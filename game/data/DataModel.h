#pragma once
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "game/data/BikeModel.h"
#include "game/data/LevelModelFly.h"
#include "game/data/RobotModelFly.h"

namespace game {

/// The campaign's content and progress: its levels in play order, its robots and its bikes.
struct DataModel {
    std::vector<LevelModelFly> levelModel; ///< one per campaign level, in play order
    std::vector<RobotModelFly> robotModel; ///< one per robot
    std::vector<BikeModel> bikeModel;      ///< one per bike

    friend bool operator==(const DataModel&, const DataModel&) = default;
};

IP_JSON_DECLARE(DataModel)

} // namespace game

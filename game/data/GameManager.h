#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/BikeModel.h"
#include "game/data/LevelModelFly.h"
#include "game/data/RobotModelFly.h"

namespace game {

/// The campaign registry: answers levels, robots and bikes by index, replaces an entry and saves, and
/// carries the player's choices from the menus into the gameplay scene. The first one survives scene loads.
class GameManager : public engine::Behaviour {
public:
    /// The chapter chosen in the campaign menus.
    std::int32_t chapterNo = 0;
    /// The level chosen (an index of the levels).
    std::int32_t levelNo = 0;
    /// The robot chosen (an index of the robots).
    std::int32_t selectedRoot = 0;
    /// The bike chosen (an index of the bikes).
    std::int32_t bikeSelected = 0;

    /// The cached manager, or the first one in the loaded scenes when none is cached or it was destroyed.
    static GameManager* Instance();
    /// Caches the given manager.
    static void SetInstance(GameManager* manager);

    /// The stored level at `level` (changes to it change the running game), or none with an error line.
    LevelModelFly* GetLevel(int level);
    /// Number of campaign levels.
    int GetTotalLevelCount();
    /// The stored robot at `index`, or none with an error line.
    RobotModelFly* GetRobot(int index);
    /// Number of robots.
    int GetALLRobotsCount();
    /// The stored bike at `index`, or none with an error line.
    BikeModel* GetBike(int index);
    /// Number of bikes.
    int GetAllBikesCount();

    /// Stores `level` at `index` and saves the whole campaign before returning.
    void UpdateLevel(int index, LevelModelFly level);
    /// Stores `robot` at `index` and saves the whole campaign before returning.
    void UpdateRobot(int index, RobotModelFly robot);
    /// Stores `bike` at `index` and saves the whole campaign before returning.
    void UpdateBike(int index, BikeModel bike);
    /// Routine: runs the data handler's save and waits for it (the save itself happens at once).
    engine::Routine UpdateData();

protected:
    /// Keeps the registry's object (the first manager's) across scene loads.
    void awake() override;
};

} // namespace game

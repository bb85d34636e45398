#pragma once
#include <cstdint>
#include <memory>

#include "game/data/RobotModel.h"

namespace game {

/// The figures of a robot shown on the stats dials.
struct RobotSpecs {
    float energy = 0;   ///< energy figure
    float ammo = 0;     ///< ammunition figure
    float fireRate = 0; ///< fire-rate figure
    float speed = 0;    ///< speed figure
};

/// Reads a robot's figures from its record on demand and buys it.
class RobotModelController {
public:
    /// A controller for `model` (an empty model when none is given).
    explicit RobotModelController(std::unique_ptr<RobotModel> model = nullptr);
    /// The model.
    RobotModel& carModel() { return *model_; }
    /// The model.
    const RobotModel& carModel() const { return *model_; }
    /// The specs last answered by `getCarSpecsStruct`.
    RobotSpecs carSpecs;

    /// The price in coins (0, with a log line, when the record has none).
    std::int32_t getPrice() const;
    /// Whether the player owns the robot.
    bool getIfBought() const { return model_->isCarBought; }
    /// The dial figures read from the record; also kept in `carSpecs`.
    RobotSpecs getCarSpecsStruct();
    /// Marks the robot owned and records the purchase in the game state (which saves). Coins are not touched.
    void buyThisRobot();

private:
    std::unique_ptr<RobotModel> model_;
};

} // namespace game

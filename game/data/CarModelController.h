#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/data/CarModel.h"

namespace game {

/// The figures of a car shown on the stats dials.
struct CarSpecs {
    float engine = 0;       ///< engine figure (the record's "speed")
    float speed = 0;        ///< speed figure
    float grip = 0;         ///< grip figure
    float acceleration = 0; ///< acceleration figure
};

/// Reads a car's figures from its record on demand and buys it.
class CarModelController {
public:
    /// A controller for `model` (an empty model when none is given).
    explicit CarModelController(std::unique_ptr<CarModel> model = nullptr);
    /// The model.
    CarModel& carModel() { return *model_; }
    /// The model.
    const CarModel& carModel() const { return *model_; }
    /// The specs last answered by `getCarSpecsStruct`.
    CarSpecs carSpecs;

    /// The price in coins (0, with a log line, when the record has none).
    std::int32_t getPrice() const;
    /// Whether the player owns the car.
    bool getIfBought() const { return model_->isCarBought; }
    /// The dial figures read from the record; also kept in `carSpecs`.
    CarSpecs getCarSpecsStruct();
    /// Marks the car owned and records the purchase in the game state (which saves). Coins are not touched.
    void buyThisCar();

private:
    std::unique_ptr<CarModel> model_;
};

/// A whole-number figure of a catalogue record as a float: 0, with a log line, when it is missing.
float recordFigure(const std::shared_ptr<kits::plist::Table>& record, std::string_view key);
/// The price of a catalogue record: 0, with a log line, when it is missing.
std::int32_t recordPrice(const std::shared_ptr<kits::plist::Table>& record);

} // namespace game

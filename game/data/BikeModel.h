#pragma once
#include "engine/platform/JsonFwd.h"
#include "game/data/CharacterModel.h"

namespace game {

/// One campaign bike: its figures, each the fill fraction (0 to 1) of a bar on the bike screen.
struct BikeModel : CharacterModel {
    float acceleration = 0; ///< how quickly it picks up speed
    float brakingPower = 0; ///< how quickly it stops
    float topSpeed = 0;     ///< its highest speed
    float handling = 0;     ///< how tightly it turns

    BikeModel() = default;
    /// A bike with the given figures.
    BikeModel(float acceleration_, float brakingPower_, float topSpeed_, float handling_)
        : acceleration(acceleration_), brakingPower(brakingPower_), topSpeed(topSpeed_), handling(handling_) {
    }
    friend bool operator==(const BikeModel&, const BikeModel&) = default;
};

/// Writes the figures in field order.
void to_json(engine::Json::Value& json, const BikeModel& bike);
/// Reads the figures present; absent ones keep their current values.
void from_json(const engine::Json::Value& json, BikeModel& bike);

} // namespace game

#pragma once
#include "engine/platform/Json.h"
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
inline void to_json(engine::Json::Value& json, const BikeModel& bike) {
    json = engine::Json::Value::object();
    json["acceleration"] = figureForJson(bike.acceleration);
    json["brakingPower"] = figureForJson(bike.brakingPower);
    json["topSpeed"] = figureForJson(bike.topSpeed);
    json["handling"] = figureForJson(bike.handling);
}

/// Reads the figures present; absent ones keep their current values.
inline void from_json(const engine::Json::Value& json, BikeModel& bike) {
    engine::Json::expectObject(json, "BikeModel");
    engine::Json::readField(json, "acceleration", bike.acceleration);
    engine::Json::readField(json, "brakingPower", bike.brakingPower);
    engine::Json::readField(json, "topSpeed", bike.topSpeed);
    engine::Json::readField(json, "handling", bike.handling);
}

} // namespace game

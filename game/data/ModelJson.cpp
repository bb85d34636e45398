// Reading and writing the campaign's data records as JSON, kept here so that their headers need only
// the JSON forward declarations.
#include "engine/platform/Json.h"
#include "game/data/BikeModel.h"
#include "game/data/DataModel.h"
#include "game/data/GameData.h"
#include "game/data/LevelModelFly.h"
#include "game/data/RobotModelFly.h"

namespace game {

void to_json(engine::Json::Value& json, const RobotModelFly& robot) {
    json = engine::Json::Value::object();
    json["health"] = figureForJson(robot.health);
    json["healthRecovery"] = figureForJson(robot.healthRecovery);
    json["stamina"] = figureForJson(robot.stamina);
    json["staminaRecovery"] = figureForJson(robot.staminaRecovery);
}

// Reads the figures present; absent ones keep their current values.
void from_json(const engine::Json::Value& json, RobotModelFly& robot) {
    engine::Json::expectObject(json, "RobotModelFly");
    engine::Json::readField(json, "health", robot.health);
    engine::Json::readField(json, "healthRecovery", robot.healthRecovery);
    engine::Json::readField(json, "stamina", robot.stamina);
    engine::Json::readField(json, "staminaRecovery", robot.staminaRecovery);
}

void to_json(engine::Json::Value& json, const BikeModel& bike) {
    json = engine::Json::Value::object();
    json["acceleration"] = figureForJson(bike.acceleration);
    json["brakingPower"] = figureForJson(bike.brakingPower);
    json["topSpeed"] = figureForJson(bike.topSpeed);
    json["handling"] = figureForJson(bike.handling);
}

// Reads the figures present; absent ones keep their current values.
void from_json(const engine::Json::Value& json, BikeModel& bike) {
    engine::Json::expectObject(json, "BikeModel");
    engine::Json::readField(json, "acceleration", bike.acceleration);
    engine::Json::readField(json, "brakingPower", bike.brakingPower);
    engine::Json::readField(json, "topSpeed", bike.topSpeed);
    engine::Json::readField(json, "handling", bike.handling);
}

IP_JSON_DEFINE(LevelModelFly, levelTitle, levelDescription, totalEnemies, maxInWaves, playerType, locked,
               unlockNextOnSucces, imageLink, objective)
IP_JSON_DEFINE(DataModel, levelModel, robotModel, bikeModel)
IP_JSON_DEFINE(GameData, data)

} // namespace game

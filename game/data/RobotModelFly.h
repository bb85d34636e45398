#pragma once
#include "engine/platform/JsonFwd.h"
#include "game/data/CharacterModel.h"

namespace game {

/// One campaign robot: its figures, each the fill fraction (0 to 1) of a bar on the robot screen.
struct RobotModelFly : CharacterModel {
    float health = 0;          ///< toughness
    float healthRecovery = 0;  ///< how fast health comes back
    float stamina = 0;         ///< how long it can sprint and fight
    float staminaRecovery = 0; ///< how fast stamina comes back

    RobotModelFly() = default;
    /// A robot with the given figures.
    RobotModelFly(float health_, float healthRecovery_, float stamina_, float staminaRecovery_)
        : health(health_), healthRecovery(healthRecovery_), stamina(stamina_),
          staminaRecovery(staminaRecovery_) {}
    friend bool operator==(const RobotModelFly&, const RobotModelFly&) = default;
};

/// Writes the figures in field order.
void to_json(engine::Json::Value& json, const RobotModelFly& robot);
/// Reads the figures present; absent ones keep their current values.
void from_json(const engine::Json::Value& json, RobotModelFly& robot);

} // namespace game

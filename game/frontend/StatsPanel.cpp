/*
 * Tweens the dials of a car and a robot towards the figures in their controllers' spec structs.
 * populateDialsAndNumbers first puts the equipped item in place of an absent one, then fills each
 * set whose controller exists. The equipped lookups go from the garage's state to a key, and from
 * that key to the catalogue.
 */
#include "game/frontend/StatsPanel.h"

#include <optional>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalGameManager.h"
#include "game/frontend/GarageUi.h"

namespace game {

namespace {
// A figure of 45 on a full scale of 100 tweens to 0.45; a full scale of 0 or less gives 0 instead
// of dividing by it.
void dial(const engine::Ref<engine::ui::Image>& image, float figure, float fullScale) {
    if (auto* i = image.get()) engine::tween::fill(i, fullScale > 0 ? figure / fullScale : 0.0f, 0.2f);
}
} // namespace

// Answers null when the state or the catalogue is missing or no car is equipped, so callers must
// check.
CarModelController* StatsPanel::equippedCar() {
    auto* state = GarageUi::state();
    auto* cars = GarageUi::cars();
    if (!state || !cars) return nullptr;
    auto key = state->getEquippedCarKey(false);
    return key ? cars->getCarModelControllerForKey(*key) : nullptr;
}

RobotModelController* StatsPanel::equippedRobot() {
    auto* state = GarageUi::state();
    auto* robots = GarageUi::robots();
    if (!state || !robots) return nullptr;
    auto key = state->getEquippedRobotKey(false);
    return key ? robots->getCarModelControllerForKey(*key) : nullptr;
}

void StatsPanel::populateDialsAndNumbers(CarModelController* car, RobotModelController* robot) {
    std::optional<std::string> name;
    if (!car) {
        car = equippedCar();
        if (robot) name = robot->carModel().name;
    }
    // This runs after the car has been replaced, so with both arguments absent the label gets the
    // equipped car's name.
    if (!robot) {
        robot = equippedRobot();
        if (car) name = car->carModel().carName;
    }
    if (auto* label = carName.get(); label && name) label->setText(*name);
    const auto full = static_cast<float>(maxNumbers[0]);
    if (car) {
        const CarSpecs s = car->getCarSpecsStruct();
        dial(powerSprite, s.engine, full);
        dial(durabilitySprite, s.speed, full);
        dial(speedSprite, s.grip, full);
        dial(nitroSprite, s.acceleration, full);
    }
    if (robot) {
        const RobotSpecs s = robot->getCarSpecsStruct();
        dial(powerSprite_R, s.energy, full);
        dial(durabilitySprite_R, s.ammo, full);
        dial(speedSprite_R, s.speed, full);
        dial(nitroSprite_R, s.fireRate, full);
    }
}

} // namespace game

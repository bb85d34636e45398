#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class CarModelController;
class RobotModelController;

/// The shared stats panel of the garage and the hangar: a name and four dials for the car and four for the
/// robot. The set not asked for shows the equipped item.
class StatsPanel : public engine::Behaviour {
public:
    /// Full-scale value of a dial; only the first entry is used.
    std::array<std::int32_t, 5> maxNumbers{100, 100, 100, 100, 100};
    /// The name label.
    engine::Ref<engine::ui::Text> carName;
    engine::Ref<engine::ui::Image> powerSprite;        ///< car dial: engine
    engine::Ref<engine::ui::Image> durabilitySprite;   ///< car dial: speed
    engine::Ref<engine::ui::Image> speedSprite;        ///< car dial: grip
    engine::Ref<engine::ui::Image> nitroSprite;        ///< car dial: acceleration
    engine::Ref<engine::ui::Image> powerSprite_R;      ///< robot dial: energy
    engine::Ref<engine::ui::Image> durabilitySprite_R; ///< robot dial: ammunition
    engine::Ref<engine::ui::Image> speedSprite_R;      ///< robot dial: speed
    engine::Ref<engine::ui::Image> nitroSprite_R;      ///< robot dial: fire rate

    /// Fills both dial sets over 0.2 s; an absent argument stands for the equipped item, and the name shown
    /// is the one of the item given (the car's when both are).
    void populateDialsAndNumbers(CarModelController* car, RobotModelController* robot);

    /// The equipped car's controller, or none.
    static CarModelController* equippedCar();
    /// The equipped robot's controller, or none.
    static RobotModelController* equippedRobot();
};

} // namespace game

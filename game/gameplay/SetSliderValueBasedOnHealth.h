#pragma once
#include "engine/core/Component.h"
#include "game/frontend/HealthReadout.h"

namespace engine::ui {
class Slider;
}

namespace game {

/// Keeps a health slider at the health of the form it sits on (a bike's `PlayerHealthBike`, or the robot's
/// character controller), read against the form's current maximum.
class SetSliderValueBasedOnHealth : public engine::Behaviour {
public:
    bool isRobot = false; ///< not used
    bool isBike = false;  ///< read the bike's health instead of the robot's
    /// The slider shown.
    engine::Ref<engine::ui::Slider> healthSlider;

protected:
    void start() override;
    void update() override;

private:
    HealthReadout readout_;
};

} // namespace game

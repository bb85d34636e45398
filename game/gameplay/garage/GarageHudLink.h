#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/frontend/HealthReadout.h"

namespace engine::ui {
class Image;
}
namespace kits::shooter {
class ThirdPersonController;
}

namespace game {

class PlayerCarHealth;

/// Coming from the garage menu, the top bar that lives across scenes is already on screen with the coin
/// and fuel counters and the health bar: the scene's own counters and bars step aside, the top bar's one
/// health bar shows the health of the form in play (the car's power, or the robot's health on the same
/// scale), and the buttons move below the top bar. Started on its own, the scene keeps its own pieces.
class GarageHudLink : public engine::Behaviour {
public:
    /// Height of the top bar, reference pixels.
    static constexpr float kTopBarHeight = 62.f;
    /// The robot's health that fills the bar: the scale of the robot's own health slider, so the bar
    /// keeps its length when health is handed over between the forms.
    static constexpr float kRobotBarScale = 100.f;

    std::vector<engine::Ref<engine::GameObject>> ownCounters; ///< hidden under the top bar
    std::vector<engine::Ref<engine::GameObject>> ownBars;     ///< replaced by the top bar's health bar
    std::vector<engine::Ref<engine::GameObject>> belowTopBar; ///< moved down by the top bar's height
    std::vector<engine::Ref<PlayerCarHealth>> cars;           ///< their power goes to the top bar
    engine::Ref<kits::shooter::ThirdPersonController> robot;  ///< its health goes there in robot form

    /// Whether the top bar was found and took over.
    bool linked() const { return static_cast<bool>(filler_); }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::ui::Image> filler_;
    HealthReadout readout_; // the robot's health on the bar
};

} // namespace game

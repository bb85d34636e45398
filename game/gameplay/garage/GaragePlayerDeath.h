#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace kits::shooter {
class ThirdPersonController;
}

namespace game {

class GaragePlayFlow;

/// The end of a garage run. When the robot's health runs out, its death sequence reports it two seconds
/// later; when the car's power runs out, the car is wrecked where it stands (the wreck effect, the controls
/// off) and two seconds later the same follows. Then play stops and the wreck panel comes up (the scene's
/// flow stops the time; it is added to this object when the scene has none): a revive through a rewarded
/// video when one is ready (both forms back to full health), playing the scene again, or back to the garage
/// menu.
class GaragePlayerDeath : public engine::Behaviour {
public:
    /// Seconds of game time between the car's power running out and the wreck panel.
    static constexpr double kWreckDelay = 2;

    engine::Ref<engine::GameObject> panel;                   ///< the wreck panel
    engine::Ref<engine::GameObject> reviveButton;            ///< shown on the panel while a video is ready
    std::vector<engine::Ref<engine::Behaviour>> controls;    ///< the player's input, off while wrecked
    engine::Ref<kits::shooter::ThirdPersonController> robot; ///< the robot's health
    engine::Prefab wreckEffect;                              ///< spawned where the car's power ran out
    std::string retryScene;                                  ///< what "retry" loads (empty: this scene)
    std::string garageScene = "MainMenu";                    ///< what "garage" loads
    engine::Ref<GaragePlayFlow> flow;                        ///< the scene's flow (found when not set)

    /// The player's active form is gone: play stops and the panel shows.
    void OnPlayerKilled();
    /// The panel's video button: the rewarded video, both forms back to full health, play goes on.
    void Revive();
    /// The panel's retry button.
    void Retry();
    /// The panel's garage button.
    void BackToGarage();
    /// Whether the player is wrecked (from the moment health ran out until a revive).
    bool wrecked() const { return wrecked_; }

protected:
    void awake() override;
    void update() override;

private:
    void wreck();
    void setControls(bool on);
    bool wrecked_ = false;
};

} // namespace game

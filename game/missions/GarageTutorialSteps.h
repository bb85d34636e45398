#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::shooter {
class ShooterManager;
class ThirdPersonCamera;
} // namespace kits::shooter

namespace game {

class MiniTutorial;
class StuntAndDistanceManager;

/// Watches what the player does in the garage's first-play tutorial and completes the running step when
/// its action is done: "Move" walks 4 m on foot, "Look" turns the view 45 degrees, "Transformer" changes into
/// the car, "Reach" reaches the drive's marker, "Drift" drifts for a second, "Fire" fires a real shot on
/// foot. It starts the tutorial a moment into play, and tells the scene's flow when the last step is done.
class GarageTutorialSteps : public engine::Behaviour {
public:
    /// Seconds of play before the first step comes up.
    static constexpr double kFirstStepDelay = 1.5;

    engine::Ref<StuntAndDistanceManager> stunts;               ///< the drift meter
    engine::Ref<kits::shooter::ThirdPersonCamera> robotCamera; ///< the robot's view
    engine::Ref<kits::shooter::ShooterManager> shooter;        ///< the robot's shots
    engine::Ref<engine::GameObject> goal;                      ///< the drive's reach point, out once reached

protected:
    void start() override;
    void update() override;

private:
    bool done(const MiniTutorial& step) const;
    MiniTutorial* step_ = nullptr;
    glm::vec3 from_{0.f};
    float yaw_ = 0;
    int shots_ = 0;
    bool finished_ = false;
};

} // namespace game

#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace kits::cameras {
class FollowCamera;
}
namespace kits::shooter {
class ThirdPersonCamera;
}

namespace game {

class PlayerStateManager;

/// The player's hands: each frame it reads the binding table (keys, mouse, pad, on-screen controls) and
/// writes the intent of the form shown — character controls for the robot, vehicle controls for the bikes
/// — turns the camera of that form, fires, and asks the transformation manager for a change of form.
/// A change "to the robot" from the flying bike, or "to the flying bike" from the robot, goes through the
/// motorbike in the same frame.
class PlayerControlsInput : public engine::Behaviour {
public:
    /// The transformation manager.
    engine::Ref<PlayerStateManager> manager;
    /// The robot's orbit camera.
    engine::Ref<kits::shooter::ThirdPersonCamera> robotCamera;
    /// The motorbike's follow camera.
    engine::Ref<kits::cameras::FollowCamera> bikeCamera;
    /// The flying bike's camera.
    engine::Ref<kits::cameras::FollowCamera> flyCamera;
    /// Shown at the player's place at every change of form (the transformation effect).
    engine::Ref<engine::GameObject> transformEffect;
    /// Called at every change of form (sounds).
    std::function<void()> onTransform;
    /// Called when the pause action is pressed.
    std::function<void()> onPause;

    /// Changes to the motorbike (from either other form).
    void ToBike();
    /// Changes to the robot (through the motorbike when flying).
    void ToRobot();
    /// Changes to the flying bike (through the motorbike when on foot).
    void ToFlyingBike();
    /// Number of changes of form so far.
    int transformations() const { return transformations_; }

protected:
    void start() override;
    void update() override;

private:
    void changed();
    void driveRobot(float dt);
    void driveBike(float dt);
    void driveFlyingBike(float dt);
    int transformations_ = 0;
    bool flyFiring_ = false;
};

} // namespace game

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

class PlayerManager;

/// The garage player's hands: each frame it reads the binding table and writes the intent of the active
/// form — the robot's character controls or the car's vehicle controls (with the handbrake for drifts) —
/// turns that form's camera, and presses the transform button when the transform action is pressed.
class GarageControlsInput : public engine::Behaviour {
public:
    engine::Ref<PlayerManager> manager;                        ///< the car and robot
    engine::Ref<kits::shooter::ThirdPersonCamera> robotCamera; ///< the robot's orbit camera
    engine::Ref<kits::cameras::FollowCamera> carCamera;        ///< the car's chase camera
    std::function<void()> onTransform;                         ///< after every change of form
    std::function<void()> onPause;                             ///< the pause action

    /// The transform button: the other form, with the clip, then `onTransform`.
    void Transform();

protected:
    void start() override;
    void update() override;

private:
    void driveRobot(float dt);
    void driveCar(float dt);
};

} // namespace game

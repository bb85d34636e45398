/*
 * Turns input actions into changes of form and into driving of the current form. Each update
 * handles pause first, then at most one change of form, then passes the current form's component
 * and camera to BodyControls. The three change requests leave the switch itself to
 * PlayerStateManager and finish in changed(), which counts it, replays the effect, realigns the
 * robot camera and notifies the listener.
 */
#include "game/gameplay/PlayerControlsInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/BodyControls.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/RobotCharacterController.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/InputBindings.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

using kits::touch::Action;
using kits::touch::InputBindings;

void PlayerControlsInput::start() {
    if (!manager) manager = PlayerStateManager::Instance();
    if (manager && robotCamera && manager->robot) {
        robotCamera->target = manager->robot->transform();
        const glm::vec3 f = manager->robot->transform()->forward();
        // The heading is in degrees from +z towards +x: a forward of (1, 0, 0) gives atan2(1, 0),
        // so 90, and (0, 0, 1) gives 0.
        robotCamera->snapBehind(glm::degrees(std::atan2(f.x, f.z)));
    }
    if (manager && flyCamera && manager->flyBike) flyCamera->target = manager->flyBike->transform();
}

void PlayerControlsInput::changed() {
    ++transformations_;
    if (auto* fx = transformEffect.get(); fx && manager && manager->currentPlayer) {
        fx->transform()->setPosition(manager->currentPlayer->transform()->position());
        // Switched off before on, so that an effect left active by the previous change is
        // activated anew.
        fx->setActive(false);
        fx->setActive(true);
    }
    // the new form's camera starts behind it
    if (manager && manager->currentState() == PlayerState::TPS && robotCamera && manager->robot) {
        const glm::vec3 f = manager->robot->transform()->forward();
        robotCamera->snapBehind(glm::degrees(std::atan2(f.x, f.z)));
    }
    if (onTransform) onTransform();
}

void PlayerControlsInput::ToBike() {
    if (!manager) return;
    switch (manager->currentState()) {
    case PlayerState::TPS:
        manager->TransFormToBike(false);
        break;
    case PlayerState::FLYINGBIKE:
        manager->TransFormToBike(true);
        break;
    case PlayerState::BIKE:
        return;
    }
    changed();
}

void PlayerControlsInput::ToRobot() {
    if (!manager || manager->currentState() == PlayerState::TPS) return;
    // TransformToPlayer takes place and health from the motorbike, so a flying player is first
    // moved onto it; otherwise the robot would get the motorbike's old place and health. changed()
    // still runs once, so both steps count as one change.
    if (manager->currentState() == PlayerState::FLYINGBIKE) manager->TransFormToBike(true);
    manager->TransformToPlayer();
    changed();
}

void PlayerControlsInput::ToFlyingBike() {
    if (!manager || manager->currentState() == PlayerState::FLYINGBIKE) return;
    if (manager->currentState() == PlayerState::TPS) manager->TransFormToBike(false);
    manager->TransformToFlyBike();
    changed();
}

void PlayerControlsInput::update() {
    // Pause is still polled at time scale 0, so the key that stopped the game can also let it go
    // on; no form is changed or driven meanwhile.
    if (!manager || engine::Time::timeScale() == 0.f) {
        if (InputBindings::pressed(Action::Pause) && onPause) onPause();
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    if (InputBindings::pressed(Action::Pause) && onPause) {
        onPause();
        return;
    }
    if (InputBindings::pressed(Action::ToBike))
        ToBike();
    else if (InputBindings::pressed(Action::ToRobot))
        ToRobot();
    else if (InputBindings::pressed(Action::ToFlyingBike))
        ToFlyingBike();

    // The state is read after the change above, so a new form gets its input in the same frame.
    switch (manager->currentState()) {
    case PlayerState::TPS:
        driveRobot(dt);
        break;
    case PlayerState::BIKE:
        driveBike(dt);
        break;
    case PlayerState::FLYINGBIKE:
        driveFlyingBike(dt);
        break;
    }
}

// Does nothing when the robot is unset or lacks its controller; the two bike drivers below guard
// the same way.
void PlayerControlsInput::driveRobot(float dt) {
    if (auto* robot = manager->robot ? manager->robot->getComponent<RobotCharacterController>() : nullptr)
        BodyControls::robot(*robot, robotCamera.get(), dt);
}

void PlayerControlsInput::driveBike(float dt) {
    if (auto* bike = manager->bike ? manager->bike->getComponent<kits::vehicles::RaycastVehicle>() : nullptr)
        BodyControls::wheels(*bike, bikeCamera.get(), dt);
}

void PlayerControlsInput::driveFlyingBike(float dt) {
    if (auto* fly =
            manager->flyBike ? manager->flyBike->getComponent<kits::vehicles::FlyingVehicle>() : nullptr)
        BodyControls::flyingBike(*fly, flyCamera.get(), dt, flyFiring_);
}

} // namespace game

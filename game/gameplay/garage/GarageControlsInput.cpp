/*
 * Turns player input into control values for whichever form is active in the garage scene.
 * update() handles pause first, then a change of form, then passes the frame to driveRobot() or
 * driveCar(), which write into that form's controls and steer its camera. The manager owns the
 * choice of form, so it is asked again after each change.
 */
#include "game/gameplay/garage/GarageControlsInput.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/PlayerControlsInput.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/InputBindings.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

using kits::touch::Action;
using kits::touch::InputBindings;

namespace {
float headingOf(engine::Transform* t) {
    const glm::vec3 f = t->forward();
    // With x before z, facing +z gives 0 degrees and facing +x gives 90.
    return glm::degrees(std::atan2(f.x, f.z));
}
} // namespace

void GarageControlsInput::start() {
    if (!manager) manager = PlayerManager::Instance();
    if (manager && robotCamera && manager->robot) {
        robotCamera->target = manager->robot->transform();
        robotCamera->snapBehind(headingOf(manager->robot->transform()));
    }
}

void GarageControlsInput::Transform() {
    if (!manager) return;
    manager->TransforPlayer();
    // TransforPlayer() has run by now, so this tests the new form; its camera jumps into place
    // instead of sweeping over from its old view.
    if (manager->carActive()) {
        if (carCamera) carCamera->snap();
    } else if (robotCamera && manager->robot) {
        robotCamera->snapBehind(headingOf(manager->robot->transform()));
    }
    if (onTransform) onTransform();
}

void GarageControlsInput::update() {
    // Cleared before any return, so firedThisFrame() is false while paused or driving.
    fired_ = false;
    // Tested ahead of the time scale check, so the pause action still works while the game is
    // frozen.
    if (InputBindings::pressed(Action::Pause) && onPause) {
        onPause();
        return;
    }
    if (!manager || engine::Time::timeScale() == 0.f) return;
    // Changing form before the branch below lets the new form receive this frame's input.
    if (InputBindings::pressed(Action::Transform)) Transform();
    const float dt = engine::Time::unscaledDeltaTime();
    if (manager->carActive())
        driveCar(dt);
    else
        driveRobot(dt);
}

void GarageControlsInput::driveRobot(float dt) {
    auto* robot = manager->robot ? manager->robot->getComponent<RobotCharacterController>() : nullptr;
    if (!robot) return;
    auto& c = robot->controls;
    c.move = {InputBindings::axis("Horizontal"), InputBindings::axis("Vertical")};
    c.sprint = InputBindings::held(Action::Sprint);
    c.aim = InputBindings::held(Action::Aim);
    c.fire = InputBindings::held(Action::Fire);
    fired_ = InputBindings::pressed(Action::Fire);
    // Jump and roll are one-frame presses, so they are added to what is already set; plain
    // assignment would erase a press that the controller had not yet read. Held actions are simply
    // overwritten.
    c.jump |= InputBindings::pressed(Action::Jump);
    c.roll |= InputBindings::pressed(Action::Roll);
    if (auto* cam = robotCamera.get()) PlayerControlsInput::aimThroughView(*robot, *cam, dt);
}

void GarageControlsInput::driveCar(float dt) {
    auto* car = manager->car ? manager->car->getComponent<kits::vehicles::RaycastVehicle>() : nullptr;
    if (!car) return;
    PlayerControlsInput::driveWheels(*car, carCamera.get(), dt);
}

} // namespace game

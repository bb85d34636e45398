/*
 * Turns the frame's input into a pause, a change of form or driving. `update` looks at the pause
 * action first, then the transform action, and picks the form to drive last, so that choice is
 * made after any change of form. The steering itself is left to `BodyControls`, which gets the
 * body and its camera.
 */
#include "game/gameplay/garage/GarageControlsInput.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/BodyControls.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/InputBindings.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

using kits::touch::Action;
using kits::touch::InputBindings;

namespace {
float headingOf(engine::Transform* t) {
    // Heading in degrees about the vertical: 0 along +z, 90 along +x.
    const glm::vec3 f = t->forward();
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
    // Asked after the change, so the camera snapped belongs to the form now in play.
    if (manager->carActive()) {
        if (carCamera) carCamera->snap();
    } else if (robotCamera && manager->robot) {
        robotCamera->snapBehind(headingOf(manager->robot->transform()));
    }
    if (onTransform) onTransform();
}

void GarageControlsInput::update() {
    // Read before the time scale test, so the pause action still gets through while time stands at
    // 0.
    if (InputBindings::pressed(Action::Pause) && onPause) {
        onPause();
        return;
    }
    if (!manager || engine::Time::timeScale() == 0.f) return;
    if (InputBindings::pressed(Action::Transform)) Transform();
    // Unscaled, so a slowed time scale does not shrink the step handed to the controls.
    const float dt = engine::Time::unscaledDeltaTime();
    if (manager->carActive())
        driveCar(dt);
    else
        driveRobot(dt);
}

void GarageControlsInput::driveRobot(float dt) {
    if (auto* robot = manager->robot ? manager->robot->getComponent<RobotCharacterController>() : nullptr)
        BodyControls::robot(*robot, robotCamera.get(), dt);
}

void GarageControlsInput::driveCar(float dt) {
    if (auto* car = manager->car ? manager->car->getComponent<kits::vehicles::RaycastVehicle>() : nullptr)
        BodyControls::wheels(*car, carCamera.get(), dt);
}

} // namespace game

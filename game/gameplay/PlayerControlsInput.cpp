/*
 * Turns the input bindings into control values for whichever form the state manager reports as
 * shown, and into requests to change form. Each update handles pause first, then at most one
 * change of form, then drives the form that results, so a new form already gets input in the frame
 * of the change. Held controls are overwritten each frame, while the robot's one-shot actions are
 * only raised here and never cleared.
 */
#include "game/gameplay/PlayerControlsInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/FlyPlayerShooter.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/RobotCharacterController.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/touch/InputBindings.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/weapons/WeaponLauncher.h"

namespace game {

using kits::touch::Action;
using kits::touch::InputBindings;

void PlayerControlsInput::start() {
    if (!manager) manager = PlayerStateManager::Instance();
    if (manager && robotCamera && manager->robot) {
        robotCamera->target = manager->robot->transform();
        const glm::vec3 f = manager->robot->transform()->forward();
        // The yaw is measured from +z towards +x: a forward of (0, 0, 1) gives 0 degrees and (1,
        // 0, 0) gives 90.
        robotCamera->snapBehind(glm::degrees(std::atan2(f.x, f.z)));
    }
    if (manager && flyCamera && manager->flyBike) flyCamera->target = manager->flyBike->transform();
}

// Must run after the manager has switched, since currentPlayer then is the new form and the effect
// appears at its place. A change in two steps, such as robot to flying bike, still counts once and
// calls onTransform once.
void PlayerControlsInput::changed() {
    ++transformations_;
    if (auto* fx = transformEffect.get(); fx && manager && manager->currentPlayer) {
        fx->transform()->setPosition(manager->currentPlayer->transform()->position());
        // Switching off first makes the effect start afresh even if it is still active from the
        // previous change.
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
    // Already in this form, so changed() is skipped: nothing is counted and neither the effect nor
    // the callback runs.
    case PlayerState::BIKE:
        return;
    }
    changed();
}

void PlayerControlsInput::ToRobot() {
    if (!manager || manager->currentState() == PlayerState::TPS) return;
    // TransformToPlayer takes place and health from the motorbike, so when flying the motorbike
    // must first receive them from the flying bike.
    if (manager->currentState() == PlayerState::FLYINGBIKE) manager->TransFormToBike(true);
    manager->TransformToPlayer();
    changed();
}

void PlayerControlsInput::ToFlyingBike() {
    if (!manager || manager->currentState() == PlayerState::FLYINGBIKE) return;
    // The motorbike step comes first here too: 80 health on the robot passes to the motorbike and
    // from there to the flying bike.
    if (manager->currentState() == PlayerState::TPS) manager->TransFormToBike(false);
    manager->TransformToFlyBike();
    changed();
}

void PlayerControlsInput::update() {
    // With time stopped or no manager, only the pause action is read, which lets the same key end
    // the pause.
    if (!manager || engine::Time::timeScale() == 0.f) {
        if (InputBindings::pressed(Action::Pause) && onPause) onPause();
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    if (InputBindings::pressed(Action::Pause) && onPause) {
        onPause();
        return;
    }
    // When several are pressed in one frame, the motorbike wins over the robot, and the robot over
    // the flying bike.
    if (InputBindings::pressed(Action::ToBike))
        ToBike();
    else if (InputBindings::pressed(Action::ToRobot))
        ToRobot();
    else if (InputBindings::pressed(Action::ToFlyingBike))
        ToFlyingBike();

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

void PlayerControlsInput::driveRobot(float dt) {
    auto* robot = manager->robot ? manager->robot->getComponent<RobotCharacterController>() : nullptr;
    if (!robot) return;
    auto& c = robot->controls;
    c.move = {InputBindings::axis("Horizontal"), InputBindings::axis("Vertical")};
    c.sprint = InputBindings::held(Action::Sprint);
    c.aim = InputBindings::held(Action::Aim);
    c.fire = InputBindings::held(Action::Fire);
    // Presses are OR-ed in because a plain assignment would erase, on the next frame, one that the
    // controller has not handled yet.
    c.jump |= InputBindings::pressed(Action::Jump);
    c.roll |= InputBindings::pressed(Action::Roll);
    c.meleeWeak |= InputBindings::pressed(Action::MeleeWeak);
    c.meleeStrong |= InputBindings::pressed(Action::MeleeStrong);
    if (InputBindings::pressed(Action::PowerUp)) robot->PowerUpAttack();
    if (auto* cam = robotCamera.get()) aimThroughView(*robot, *cam, dt);
}

void PlayerControlsInput::aimThroughView(RobotCharacterController& robot,
                                         kits::shooter::ThirdPersonCamera& cam, float dt) {
    auto& c = robot.controls;
    cam.addLook(InputBindings::look(dt));
    // Firing puts the camera into aiming even when the aim button is not held.
    cam.aiming = c.aim || c.fire;
    c.viewYaw = cam.yaw;
    // shots go from the muzzle to what the centre of the view looks at
    glm::vec3 from = robot.transform()->position() + glm::vec3(0, 1.5f, 0);
    // Without a right-hand weapon the line of fire starts 1.5 units above the robot's position.
    if (auto* s = robot.shooter(); s && s->rightHandWeapon())
        from = s->rightHandWeapon()->muzzleTransform()->position();
    const glm::vec3 to = cam.aimPoint();
    // At half a unit or less the direction to the aim point is unstable, and a zero vector cannot
    // be normalized, so the camera's forward is used. A point 0.3 away takes the fallback, one 10
    // away does not.
    c.aimDirection = glm::length(to - from) > 0.5f ? glm::normalize(to - from) : cam.transform()->forward();
}

void PlayerControlsInput::driveWheels(kits::vehicles::RaycastVehicle& vehicle,
                                      kits::cameras::FollowCamera* cam, float dt) {
    auto& c = vehicle.controls;
    c.steer = InputBindings::axis("Horizontal");
    c.throttle = InputBindings::axis("Vertical");
    c.handbrake = InputBindings::held(Action::Brake);
    c.boost = InputBindings::held(Action::Boost);
    if (cam) cam->addLook(InputBindings::look(dt));
}

void PlayerControlsInput::driveBike(float dt) {
    auto* bike = manager->bike ? manager->bike->getComponent<kits::vehicles::RaycastVehicle>() : nullptr;
    if (!bike) return;
    driveWheels(*bike, bikeCamera.get(), dt);
    // Called on each frame while fire is held, so spacing the shots is left to the launcher.
    if (InputBindings::held(Action::Fire))
        if (auto* w = bike->getComponent<kits::weapons::WeaponLauncher>()) w->launchWeapon(0);
}

void PlayerControlsInput::driveFlyingBike(float dt) {
    auto* fly = manager->flyBike ? manager->flyBike->getComponent<kits::vehicles::FlyingVehicle>() : nullptr;
    if (!fly) return;
    auto& c = fly->controls;
    c.steer = InputBindings::axis("Horizontal");
    c.throttle = InputBindings::axis("Vertical");
    // Ascend alone gives 1, descend alone -1, and both or neither give 0.
    c.lift = (InputBindings::held(Action::Ascend) ? 1.f : 0.f) -
             (InputBindings::held(Action::Descend) ? 1.f : 0.f);
    c.boost = InputBindings::held(Action::Boost);
    if (flyCamera) flyCamera->addLook(InputBindings::look(dt));
    if (auto* shooter = fly->getComponent<FlyPlayerShooter>()) {
        const bool fire = InputBindings::held(Action::Fire);
        // flyFiring_ holds the fire state of the last driven frame, so the shooter is called only
        // on a change: fire held for frames 1 to 5 gives one start in frame 1 and one stop in
        // frame 6.
        if (fire && !flyFiring_) shooter->StartShooting(0);
        if (!fire && flyFiring_) shooter->StopShooting();
        flyFiring_ = fire;
    }
}

} // namespace game

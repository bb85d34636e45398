/*
 * Translates the input bindings of a frame into the control fields of whichever body is driven.
 * Each driving method writes the body's `controls`, passes the look input to its camera if there
 * is one, and handles weapons in its own way: the robot through its fire flag, wheeled bodies by
 * launching directly, the flying bike by starting and stopping its shooter. The class keeps no
 * input state, so the caller holds the flying bike's previous fire state.
 */
#include "game/gameplay/BodyControls.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/gameplay/FlyPlayerShooter.h"
#include "game/gameplay/RobotCharacterController.h"
#include "kits/cameras/FollowCamera.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"
#include "kits/shooter/ThirdPersonCamera.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/weapons/WeaponLauncher.h"

namespace game {

using kits::touch::Action;
using kits::touch::InputBindings;

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid.
const std::vector<Action>& BodyControls::actions(Body body) {
    static const std::vector<Action> robot = {Action::Fire,        Action::Aim,    Action::Jump,
                                              Action::Sprint,      Action::Roll,   Action::MeleeWeak,
                                              Action::MeleeStrong, Action::PowerUp};
    static const std::vector<Action> bike = {Action::Fire, Action::Brake, Action::Boost};
    static const std::vector<Action> fly = {Action::Fire, Action::Ascend, Action::Descend, Action::Boost};
    static const std::vector<Action> car = {Action::Brake, Action::Boost};
    switch (body) {
    case Body::Robot:
        return robot;
    case Body::Bike:
        return bike;
    case Body::FlyingBike:
        return fly;
    case Body::Car:
        return car;
    }
    // Reached only for a value outside the enumeration, which gets the robot's list.
    return robot;
}

void BodyControls::robot(RobotCharacterController& robot, kits::shooter::ThirdPersonCamera* camera,
                         float dt) {
    auto& c = robot.controls;
    c.move = {InputBindings::axis("Horizontal"), InputBindings::axis("Vertical")};
    c.sprint = InputBindings::held(Action::Sprint);
    c.aim = InputBindings::held(Action::Aim);
    c.fire = InputBindings::held(Action::Fire);
    // Held states are overwritten each frame, but single presses are or-ed in, so a press not yet
    // consumed survives later frames. Clearing these flags is left to the code that reads them.
    c.jump |= InputBindings::pressed(Action::Jump);
    c.roll |= InputBindings::pressed(Action::Roll);
    c.meleeWeak |= InputBindings::pressed(Action::MeleeWeak);
    c.meleeStrong |= InputBindings::pressed(Action::MeleeStrong);
    if (InputBindings::pressed(Action::PowerUp)) robot.PowerUpAttack();
    // Without a camera, `viewYaw` and `aimDirection` keep their earlier values.
    if (!camera) return;
    // The look input goes in before `yaw` is read below, so movement and view use the same frame's
    // turn.
    camera->addLook(InputBindings::look(dt));
    camera->aiming = c.aim || c.fire;
    c.viewYaw = camera->yaw;
    // shots go from the muzzle to what the centre of the view looks at
    glm::vec3 from = robot.transform()->position() + glm::vec3(0, 1.5f, 0);
    if (auto* s = robot.shooter(); s && s->rightHandWeapon())
        from = s->rightHandWeapon()->muzzleTransform()->position();
    const glm::vec3 to = camera->aimPoint();
    // A target within 0.5 units of the start gives no dependable direction, and normalising a zero
    // vector is undefined, so the camera's forward is used instead. From (0, 1.5, 0) to (0, 1.5,
    // 10) the result is (0, 0, 1).
    c.aimDirection =
        glm::length(to - from) > 0.5f ? glm::normalize(to - from) : camera->transform()->forward();
}

void BodyControls::wheels(kits::vehicles::RaycastVehicle& vehicle, kits::cameras::FollowCamera* camera,
                          float dt) {
    auto& c = vehicle.controls;
    c.steer = InputBindings::axis("Horizontal");
    c.throttle = InputBindings::axis("Vertical");
    c.handbrake = InputBindings::held(Action::Brake);
    c.boost = InputBindings::held(Action::Boost);
    if (camera) camera->addLook(InputBindings::look(dt));
    // The launch is requested on every frame fire is held; a vehicle without a launcher skips it.
    if (InputBindings::held(Action::Fire))
        if (auto* w = vehicle.getComponent<kits::weapons::WeaponLauncher>()) w->launchWeapon(0);
}

void BodyControls::flyingBike(kits::vehicles::FlyingVehicle& flyer, kits::cameras::FollowCamera* camera,
                              float dt, bool& firing) {
    auto& c = flyer.controls;
    c.steer = InputBindings::axis("Horizontal");
    c.throttle = InputBindings::axis("Vertical");
    // Climbing gives 1, sinking gives -1, and holding both cancels to 0.
    c.lift = (InputBindings::held(Action::Ascend) ? 1.f : 0.f) -
             (InputBindings::held(Action::Descend) ? 1.f : 0.f);
    c.boost = InputBindings::held(Action::Boost);
    if (camera) camera->addLook(InputBindings::look(dt));
    if (auto* shooter = flyer.getComponent<FlyPlayerShooter>()) {
        const bool fire = InputBindings::held(Action::Fire);
        // Comparing with the previous frame calls start once when fire goes down and stop once
        // when it is let go, not on each frame in between.
        if (fire && !firing) shooter->StartShooting(0);
        if (!fire && firing) shooter->StopShooting();
        firing = fire;
    }
}

} // namespace game

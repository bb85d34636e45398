#pragma once
#include <vector>

#include "kits/touch/InputBindings.h"

namespace kits::cameras {
class FollowCamera;
}
namespace kits::shooter {
class ThirdPersonCamera;
}
namespace kits::vehicles {
class FlyingVehicle;
class RaycastVehicle;
} // namespace kits::vehicles

namespace game {

class RobotCharacterController;

/// The bodies the player drives, in either front end.
enum class Body {
    Robot,      ///< on foot (both front ends)
    Bike,       ///< the campaign's motorbike
    FlyingBike, ///< the campaign's flying bike
    Car,        ///< the garage's car
};

/// One input mapping per body, read from the binding table: what each body answers, and the code that turns
/// the held actions of a frame into the body's controls. Both front ends drive their bodies through it, so a
/// robot fires, punches and uses its power-up the same in the campaign and in the garage.
class BodyControls {
public:
    /// The actions a body answers (moving and looking aside), in the order the controls help lists them.
    static const std::vector<kits::touch::Action>& actions(Body body);
    /// The robot's controls of this frame: move, sprint, aim, fire, jump, roll, both melee hits and the
    /// power-up; turns its orbit camera by the look input and aims its shots at what the view's centre
    /// looks at.
    static void robot(RobotCharacterController& robot, kits::shooter::ThirdPersonCamera* camera, float dt);
    /// A wheeled body (car, motorbike): steer, throttle, handbrake, boost; turns its camera by the look
    /// input. The motorbike also fires its weapon while fire is held.
    static void wheels(kits::vehicles::RaycastVehicle& vehicle, kits::cameras::FollowCamera* camera,
                       float dt);
    /// The flying bike: steer, thrust, climb and sink, boost; turns its camera. `firing` is the fire state
    /// of the frame before, kept by the caller: the bike's guns start and stop on its changes.
    static void flyingBike(kits::vehicles::FlyingVehicle& flyer, kits::cameras::FollowCamera* camera,
                           float dt, bool& firing);
};

} // namespace game

#pragma once

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui {
class Slider;
}
namespace game {
class RobotCharacterController;
}

namespace content::common {

/// What differs between the front ends' robots.
struct RobotSetup {
    float health = 100.f;                    ///< full health
    int damage = 10;                         ///< per rifle shot
    engine::ui::Slider* healthBar = nullptr; ///< the HUD's bar that shows its health
    const char* footsteps = "footstep";      ///< the step sound
};

/// The robot form of both front ends on `robot`, whose worn model is `model` (a humanoid rig): the
/// character with its power-up and melee (passers-by are pushed, not hurt), the shooter with the one
/// shot-effects callback, a rifle firing from the model's "muzzle" and equipped in the right hand, the
/// combat effects on its limbs, the sprint trail, footsteps, the health shown on the HUD's bar, and the
/// police baton "Danda" in its left fist that makes passers-by give up.
game::RobotCharacterController* robotForm(engine::GameObject* robot, engine::Transform* model,
                                          const RobotSetup& setup);

} // namespace content::common

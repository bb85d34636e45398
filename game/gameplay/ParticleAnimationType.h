#pragma once
#include <cstdint>

namespace game {

/// Which combat effect to run.
enum class ParticleAnimationType : std::int32_t {
    leftArm = 0,      ///< not used
    rightArm = 1,     ///< not used
    leftLeg = 2,      ///< not used
    rightLeg = 3,     ///< not used
    jumpInitiate = 4, ///< take-off effect
    jumpLand = 5,     ///< landing effect
    allMelee = 6,     ///< effects on all four limbs at a melee attack
    sprint = 7,       ///< sprint trail on and off
    powerup = 8,      ///< power-up attack effect
    airborne = 9,     ///< airborne flag
};

} // namespace game

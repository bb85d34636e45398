#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::shooter {

/// A gun a character holds: its muzzle, damage, rate of fire and reach.
class ShooterWeapon : public engine::Behaviour {
public:
    /// Where shots leave the gun (none: the weapon's own transform).
    engine::Ref<engine::Transform> muzzle;
    /// Damage one shot deals.
    int damage = 12;
    /// Shots per second while the trigger is held.
    float fireRate = 8.f;
    /// Metres a shot reaches.
    float range = 120.f;
    /// Push given to a body that is hit (metres per second of velocity change at mass 1).
    float impact = 0.8f;

    /// The muzzle's transform (the weapon's own when none is set).
    engine::Transform* muzzleTransform() const;
};

} // namespace kits::shooter

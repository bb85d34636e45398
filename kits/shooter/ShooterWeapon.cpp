/*
 * Lets a weapon without a set muzzle still give shots an origin.
 */
#include "kits/shooter/ShooterWeapon.h"

#include "engine/core/Transform.h"

namespace kits::shooter {

engine::Transform* ShooterWeapon::muzzleTransform() const {
    return muzzle ? muzzle.get() : transform();
}

} // namespace kits::shooter

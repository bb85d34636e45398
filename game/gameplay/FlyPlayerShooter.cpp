/*
 * Calls the launcher with the chosen slot on every update between StartShooting and StopShooting.
 */
#include "game/gameplay/FlyPlayerShooter.h"

#include "kits/weapons/WeaponLauncher.h"

namespace game {

void FlyPlayerShooter::start() {
    weapon = getComponent<kits::weapons::WeaponLauncher>();
}

void FlyPlayerShooter::update() {
    if (shooting && weapon) weapon->launchWeapon(index);
}

void FlyPlayerShooter::StartShooting(int weaponIndex) {
    shooting = true;
    index = weaponIndex;
}

void FlyPlayerShooter::StopShooting() {
    shooting = false;
}

void FlyPlayerShooter::onDisable() {
    // Without this, firing would resume by itself when the component is enabled again.
    shooting = false;
}

} // namespace game

#pragma once
#include "engine/core/Component.h"

namespace kits::weapons {
class WeaponLauncher;
}

namespace game {

/// Fires the flying bike's weapon every frame while the fire button is held.
class FlyPlayerShooter : public engine::Behaviour {
public:
    /// The weapon launcher on the same object, fetched on the first frame.
    engine::Ref<kits::weapons::WeaponLauncher> weapon;
    bool shooting = false; ///< the fire button is held
    int index = 0;         ///< the weapon slot fired

    /// Starts firing slot `weaponIndex`.
    void StartShooting(int weaponIndex);
    /// Stops firing.
    void StopShooting();

protected:
    void start() override;
    void update() override;
    void onDisable() override;
};

} // namespace game

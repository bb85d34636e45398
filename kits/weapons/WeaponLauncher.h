#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace kits::weapons {

/// One weapon of a launcher.
struct WeaponSlot {
    engine::Prefab projectile;             ///< what is launched (its root should carry a `Projectile`)
    engine::Ref<engine::Transform> muzzle; ///< where and which way it leaves (none: the launcher itself)
    float fireRate = 4.f;                  ///< launches per second
    float speed = 60.f;                    ///< metres per second given to the projectile along the muzzle
};

/// Launches the weapon of a slot: builds the slot's projectile at its muzzle, pointed and moving along it,
/// as often as the slot's rate of fire allows.
class WeaponLauncher : public engine::Behaviour {
public:
    /// The weapons.
    std::vector<WeaponSlot> slots;
    /// Called with every projectile launched.
    std::function<void(engine::GameObject*)> onLaunch;

    /// Launches slot `index` if it is ready; answers the projectile's object or null.
    engine::GameObject* launchWeapon(int index);
    /// Launches made so far.
    int launches() const { return launches_; }

protected:
    void update() override;

private:
    std::vector<float> wait_;
    int launches_ = 0;
};

} // namespace kits::weapons

#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/Health.h"

namespace game {

/// A car the player can chase down: shots and rockets wear its health away, and at none left it goes up in
/// flames, "Enemy Vehicle Destroyed !" shows and the car leaves the streets (its object is switched off).
/// Switched on again, it is whole.
class ChaseVehicle : public engine::Behaviour {
public:
    Health health{60, 60}; ///< what it takes

    /// Loses `damage` health; the car is wrecked when none is left.
    void ApplyDamage(int damage);
    /// Whether it has been wrecked since it was last switched on.
    bool wrecked() const { return wrecked_; }

protected:
    void awake() override;
    void onEnable() override;

private:
    bool wrecked_ = false;
};

} // namespace game

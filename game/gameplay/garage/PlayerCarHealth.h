#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/Health.h"

namespace engine::ui {
class Image;
}

namespace game {

/// The player's car health: hits through the by-name message "ApplyDamage" show "Taking Damage!" and
/// lower it (a car already at 0 or below ignores them); the HUD's power bar follows it smoothly.
class PlayerCarHealth : public engine::Behaviour {
public:
    /// Full and present health (`currentHealth` set to `totalHealth` on the first frame).
    Health health{100, 100};
    /// The HUD's power bar, filled with the health fraction.
    engine::Ref<engine::ui::Image> powerPanelFiller;

    /// A hit of `damage`.
    void ApplyDamage(int damage);
    /// Does nothing.
    void OnWatchVideo() {}
    /// Does nothing.
    void Death() {}

protected:
    void awake() override;
    void start() override;
    void update() override;
};

} // namespace game

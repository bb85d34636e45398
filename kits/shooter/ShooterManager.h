#pragma once
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace kits::shooter {

class ShooterWeapon;

/// What one shot did.
struct ShotResult {
    glm::vec3 from{0.f};                    ///< muzzle position
    glm::vec3 to{0.f};                      ///< where the shot ended (hit point or end of reach)
    bool hit = false;                       ///< whether it met something
    engine::Ref<engine::GameObject> target; ///< the object hit (its body's object for a body)
};

/// The character's weapon hand: holds the right-hand weapon and fires it. A shot is a line cast from the
/// muzzle along the aim that ignores the shooter's own colliders; the object it meets gets the by-name
/// message "TakeDamage" with the weapon's damage (no receiver required) and bodies are pushed. Each shot
/// shows its path as the particle effect named `tracerEffect`; the rest of what a shot shows (the flash,
/// sparks where it lands, its sound) is the owner's, through `onShot`.
class ShooterManager : public engine::Behaviour {
public:
    /// Called after every shot: the owner's effects (muzzle flash, impact, sound).
    std::function<void(const ShotResult&)> onShot;
    /// The particle effect flown along each shot's path, from the muzzle to where it ended (empty: none).
    std::string tracerEffect = "tracer";

    /// Makes `weapon` the right-hand weapon (none: empty hand).
    void equipRightHandWeapon(ShooterWeapon* weapon);
    /// Empties the right hand.
    void unequipWeapon();
    /// The right-hand weapon, or null.
    ShooterWeapon* rightHandWeapon() const { return weapon_.get(); }
    /// Fires along `direction` if a weapon is held and its rate of fire allows; answers the shot.
    std::optional<ShotResult> fire(const glm::vec3& direction);
    /// Shots fired so far.
    int shotsFired() const { return shots_; }

protected:
    void update() override;

private:
    engine::Ref<ShooterWeapon> weapon_;
    float wait_ = 0;
    int shots_ = 0;
};

} // namespace kits::shooter

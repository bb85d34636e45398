#pragma once
#include <functional>

#include "kits/shooter/ThirdPersonController.h"

namespace game {

class CharacterCustomEffects;

/// The robot form's character controller: the kit's character plus the game's own behaviour — the
/// "Taking Damage!" message, the 2 s death sequence, the combat effects at attacks, sprints, jumps and
/// landings, and the power-up area attack.
class RobotCharacterController : public kits::shooter::ThirdPersonController {
public:
    /// Radius of the power-up attack.
    float powerUpRadius = 20.f;
    /// Which objects the power-up attack strikes (the opponents).
    std::function<bool(engine::GameObject*)> isPowerUpTarget;

    /// The power-up attack: with enough stamina, on the ground and not jumping or rolling, every collider
    /// within `powerUpRadius` whose object is a target gets "TakeDamage" 200.
    void PowerUpAttack();
    /// Back on its feet with `health` (a revive): alive, standing, its pending death sequence cancelled.
    void revive(float health);
    /// The combat effects on the same object, or null.
    CharacterCustomEffects* effects() const;

protected:
    void onEnable() override;
    void fixedUpdate() override;
    void onDamageTaken(const kits::shooter::DamageRecord& damage) override;
    void onKilled() override;
    void onMeleeAttack(bool strong) override;
    void onSprintHandled(bool sprinting) override;
    void onJumpStarted() override;
    void onLanded() override;

private:
    bool settle_ = false;
};

} // namespace game

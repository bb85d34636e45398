#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "kits/shooter/CharacterControls.h"
#include "kits/shooter/DamageRecord.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Rigidbody;
} // namespace engine

namespace kits::shooter {

class ShooterManager;

/// The character on foot: an upright capsule on a physics body that walks, runs, sprints (on stamina),
/// jumps, rolls (stamina cost; a roll dodges hits that do not ignore defence), hits in melee, aims and
/// fires its right-hand weapon through its `ShooterManager`, and takes damage. It acts on `controls`,
/// which its owner writes every frame. A humanoid `Animator` on the object, if any, follows its motion.
///
/// Games add their own behaviour at the moments the protected hooks mark.
class ThirdPersonController : public engine::Behaviour {
public:
    /// This frame's intent.
    CharacterControls controls;

    // --- settings
    float walkSpeed = 2.6f;                ///< metres per second with the stick pushed less than half way
    float runSpeed = 5.8f;                 ///< metres per second at full stick
    float sprintSpeed = 9.5f;              ///< metres per second while sprinting
    float groundAcceleration = 45.f;       ///< how fast the ground speed follows the stick (m/s²)
    float airAcceleration = 8.f;           ///< steering in the air (m/s²)
    float turnSpeed = 720.f;               ///< degrees per second the body turns towards its heading
    float jumpHeight = 1.4f;               ///< metres a jump rises
    float rollSpeed = 9.f;                 ///< metres per second of a roll
    float rollDuration = 0.55f;            ///< seconds a roll lasts
    float rollStaminaCost = 25.f;          ///< stamina a roll (and the power-up attack) spends
    float maxStamina = 100.f;              ///< full stamina
    float sprintStaminaPerSecond = 18.f;   ///< stamina sprinting spends
    float staminaRecoveryPerSecond = 22.f; ///< stamina regained per second after the recovery delay
    float staminaRecoveryDelay = 1.f;      ///< seconds after spending before stamina comes back
    float weakMeleeDamage = 15.f;          ///< damage of a quick melee hit
    float strongMeleeDamage = 35.f;        ///< damage of a heavy melee hit
    float meleeReach = 1.6f;               ///< metres in front of the character a melee hit reaches
    float meleeCooldown = 0.45f;           ///< seconds between quick melee hits
    float strongMeleeCooldown = 0.75f;     ///< seconds after a heavy hit before the next melee hit
    float meleeStrikeDelay = 0.13f;        ///< seconds from a quick hit's input to the fist landing
    float strongMeleeStrikeDelay = 0.3f;   ///< seconds from a heavy hit's input to the kick landing
    float attackMoveFactor = 0.35f;        ///< share of the ground speed left while an attack plays
    /// Which struck objects a melee hit damages (every one when unset); the others only feel the push.
    std::function<bool(const engine::GameObject&)> meleeDamages;
    float capsuleRadius = 0.4f; ///< radius of the body
    float capsuleHeight = 1.9f; ///< height of the body

    // --- health and stamina
    float currentHealth = 100.f;  ///< health now; at 0 the character is dead
    float maxHealth = 100.f;      ///< full health
    float currentStamina = 100.f; ///< stamina now
    /// Seconds to wait before stamina recovers (spending sets it).
    float staminaRecoveryWait = 0.f;

    // --- movement states
    bool isGrounded = false;  ///< standing on something
    bool isJumping = false;   ///< rising from a jump (until it lands)
    bool isRolling = false;   ///< in a roll
    bool isSprinting = false; ///< sprinting now
    bool isAiming = false;    ///< aiming (facing the view)
    bool isDead = false;      ///< health ran out
    bool isAttacking = false; ///< a melee or power attack is playing

    /// Horizontal speed in metres per second.
    float speed() const;
    /// The body (added at creation when missing).
    engine::Rigidbody* body() const { return body_.get(); }
    /// The shooter manager on the same object, or null.
    ShooterManager* shooter() const;
    /// Damage intake: a roll dodges hits that do not ignore defence; a hit on a dead character is ignored.
    void takeDamage(const DamageRecord& damage);
    /// Spends stamina and restarts the recovery delay.
    void spendStamina(float amount, float recoveryDelay);
    /// Answers whether a roll could start now (stamina, grounded, not jumping or rolling).
    bool canStartAction() const;
    /// Plays an attack for `seconds`: the humanoid animator (if any) cross-fades to `state` and holds it
    /// (walking, idling and aiming wait), movement slows. An empty state only holds what plays.
    void playAttack(std::string_view state, float seconds);
    /// Puts the character at a place and heading at once, standing still.
    void teleport(const glm::vec3& position, float yawDegrees);

protected:
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;

    /// A hit is about to be subtracted (health is above 0).
    virtual void onDamageTaken(const DamageRecord&) {}
    /// Health reached 0.
    virtual void onKilled() {}
    /// A melee hit starts (strong: the heavy one).
    virtual void onMeleeAttack(bool /*strong*/) {}
    /// Sprint handling ran this step with the resulting state.
    virtual void onSprintHandled(bool /*sprinting*/) {}
    /// A jump took off.
    virtual void onJumpStarted() {}
    /// The character landed after a jump.
    virtual void onLanded() {}

private:
    void checkGround();
    void handleSprint(float dt);
    void meleeHit(bool strong);
    void endAttack();
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Transform> model_;
    float rollTime_ = 0;
    float meleeWait_ = 0;
    float attackTime_ = 0; // seconds left of the attack playing
    float strikeIn_ = -1;  // seconds until the pending melee hit lands (< 0: none)
    bool strikeStrong_ = false;
    float groundProbe_ = 0;
    float jumpGrace_ = 0;
    bool jumpQueued_ = false;
    bool rollQueued_ = false;
    glm::vec3 rollDirection_{0, 0, 1};
};

} // namespace kits::shooter

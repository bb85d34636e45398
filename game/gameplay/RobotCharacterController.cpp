/*
 * Adds the game's reactions to the kit's third-person character, mostly through hooks the base
 * class calls, which pass effects, sounds and messages on to optional helpers. Enabling the object
 * only sets a flag; the next physics step uses it to lift the robot onto the ground before the
 * kit's own step runs. Death and revival are a pair: one schedules a delayed report, the other
 * cancels it and restores the living state.
 */
#include "game/gameplay/RobotCharacterController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CharacterCustomEffects.h"
#include "game/gameplay/PlayerKilled.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

using PAT = ParticleAnimationType;

CharacterCustomEffects* RobotCharacterController::effects() const {
    return getComponent<CharacterCustomEffects>();
}

void RobotCharacterController::onEnable() {
    ThirdPersonController::onEnable();
    settle_ = true;
}

void RobotCharacterController::fixedUpdate() {
    if (settle_) {
        // appearing where a vehicle was: stand on the ground under it rather than inside it
        settle_ = false;
        const glm::vec3 p = transform()->position();
        // The ray starts 1.5 m above the origin and is 3 m long, so it finds ground up to 1.5 m
        // above or below the robot.
        for (const auto& hit :
             engine::Physics::rayCastAll(p + glm::vec3(0, 1.5f, 0), glm::vec3(0, -1, 0), 3.f)) {
            // The robot's own colliders lie on the ray as well and must not count as ground.
            if (!hit.collider || hit.collider->transform()->isChildOf(transform())) continue;
            // Bodies moved by physics, such as a vehicle left here, are passed over; static
            // geometry and kinematic bodies count as ground.
            if (auto* rb = hit.rigidbody(); rb && !rb->isKinematic()) continue;
            // Only ever lifts: with the origin at 0 and ground at 0.4 the robot goes to 0.42,
            // while lower ground leaves it to fall normally. The first accepted hit ends the
            // search either way.
            if (hit.point.y > p.y) transform()->setPosition({p.x, hit.point.y + 0.02f, p.z});
            break;
        }
        // Drops any speed the body still had, so it does not shoot off from its new place.
        if (body()) body()->setVelocity(glm::vec3(0.f));
    }
    ThirdPersonController::fixedUpdate();
}

void RobotCharacterController::onDamageTaken(const kits::shooter::DamageRecord&) {
    if (auto* m = ZunMessagingSystem::Instance())
        m->showPanel(
            "OnScreenMessageTop", [] { return std::optional<std::string>{}; }, "Taking Damage!", std::nullopt,
            1, ShowAnimationType::none, nullptr, 0, false);
}

void RobotCharacterController::onKilled() {
    // down it goes, and stays down: the trigger starts the fall, the flag keeps it lying
    if (auto* a = gameObject()->getComponentInChildren<engine::Animator>(true); a && a->hasParameter("dead"))
        a->setBool("dead", true);
    // The guard keeps a second call within the two seconds from queuing another report.
    if (!isInvoking("delayInDialog")) invoke("delayInDialog", 2.0, [] { reportPlayerKilled(); });
}

void RobotCharacterController::revive(float health) {
    // Cancelled first, otherwise a revive within two seconds of death would still be followed by
    // the killed report.
    cancelInvoke("delayInDialog");
    currentHealth = health;
    isDead = false;
    if (auto* a = gameObject()->getComponentInChildren<engine::Animator>(true)) {
        if (a->hasParameter("dead")) a->setBool("dead", false);
        // Clearing the flag alone does not name a state to go to, so the fade leads out of the
        // lying pose directly, provided the controller has an "idle" state.
        if (a->controller() && a->controller()->state("idle")) a->crossFade("idle", 0.2f);
    }
}

void RobotCharacterController::onMeleeAttack(bool) {
    if (auto* e = effects()) e->runParticleAnimation(PAT::allMelee, 2);
}

void RobotCharacterController::onSprintHandled(bool sprinting) {
    if (auto* e = effects())
        e->runParticleAnimationAtPositionWithBool(
            PAT::sprint, transform()->position() + 10.f * transform()->forward(), sprinting);
}

void RobotCharacterController::onJumpStarted() {
    if (auto* e = effects()) e->runParticleAnimationAtPosition(PAT::jumpInitiate, transform()->position(), 1);
}

void RobotCharacterController::onLanded() {
    if (auto* e = effects()) e->runParticleAnimationAtPosition(PAT::jumpLand, transform()->position(), 2);
    if (auto* s = SoundManager::Instance()) s->EffectsSounds(s->jumpSound);
}

void RobotCharacterController::PowerUpAttack() {
    // Stamina must be strictly above the cost; having exactly the cost is not enough.
    if (!(currentStamina > rollStaminaCost && isGrounded && !isJumping && !isRolling)) return;
    if (auto* a = gameObject()->getComponentInChildren<engine::Animator>(true)) {
        if (a->hasParameter("ResetState")) a->setTrigger("ResetState");
        if (a->controller() && a->controller()->state("power")) a->crossFade("power", 0.1f);
    }
    playAttack("", engine::HumanoidRig::kPowerLength); // the slam plays out before walking on
    spendStamina(rollStaminaCost, 0);
    staminaRecoveryWait = 2.f;
    const glm::vec3 here = transform()->position();
    for (engine::Collider* c : engine::Physics::overlapSphere(here, powerUpRadius)) {
        // A collider on a child object resolves to the object holding its rigidbody, which is the
        // one tested and messaged.
        engine::GameObject* o =
            c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject();
        // With no target test assigned nobody is struck, yet the stamina is still spent and the
        // effect and sound still play.
        if (o == gameObject() || !isPowerUpTarget || !isPowerUpTarget(o)) continue;
        o->sendMessage("TakeDamage", 200, engine::SendMessageOptions::DontRequireReceiver);
    }
    if (auto* e = effects()) e->runParticleAnimationAtPosition(PAT::powerup, here, 2);
    if (auto* s = SoundManager::Instance()) s->EffectsSounds(s->powerUp);
}

} // namespace game

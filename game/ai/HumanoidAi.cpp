/*
 * Runs a soldier that picks its target each frame and leaves the choice between chasing, firing
 * and waiting to the inherited decide, giving it the latest sight result and whether a hit has
 * provoked the soldier. Move, Stop and Attack run the base behaviour, then set the matching
 * animation. Sight is tested on a slower timer than the decisions. Hits lower the health and go
 * through Dead, and update does nothing once isDead is set.
 */
#include "game/ai/HumanoidAi.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/ZunConstantManager.h"
#include "game/data/ProgressPrefs.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/services/SoundManager.h"

namespace game {

void HumanoidAi::awake() {
    answerInt("TakeDamage", [this](int v) { TakeDamage(v); });
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
}

void HumanoidAi::start() {
    Init();
    SetUpAi();
    Stop(agent.get());
    // The first test comes after 2 seconds and then one follows each second, so update may act on
    // a sight result that is about a second old.
    invokeRepeating("CheckSight", 2.0, 1.0, [this] { CheckSight(); });
}

void HumanoidAi::CheckSight() {
    lookForTarget(detect);
}

void HumanoidAi::update() {
    if (isDead) return;
    // A target is kept until its object goes inactive; only then is the current form asked for
    // again. The tag is searched only when there is no PlayerStateManager.
    if (!target || !target->gameObject()->activeInHierarchy()) {
        target.reset();
        if (auto* forms = PlayerStateManager::Instance()) {
            target = forms->GetCurrentPlayer();
        } else if (engine::GameObject* p = engine::GameObject::findWithTag("Player")) {
            // a scene without the player's forms (a test range): whatever is tagged as the player
            target = p->transform();
        }
    }
    decide(detect, hitted);
}

// Writes all three flags on each call, so a caller that passes one true leaves no earlier action
// switched on.
void HumanoidAi::setAnim(bool idle, bool walk, bool shoot) {
    if (!animMechanim) return;
    animMechanim->setBool(ZunConstantManager::idle, idle);
    animMechanim->setBool(ZunConstantManager::walk, walk);
    animMechanim->setBool(ZunConstantManager::shoot, shoot);
}

void HumanoidAi::Move(engine::NavMeshAgent* a, engine::Transform* t) {
    Enemy::Move(a, t);
    setAnim(false, true, false);
    animatorStae = "walk";
}

void HumanoidAi::Stop(engine::NavMeshAgent* a) {
    Enemy::Stop(a);
    animatorStae = "idle";
    setAnim(true, false, false);
}

void HumanoidAi::Attack() {
    Enemy::Attack();
    // The base Stop is named explicitly because this class's own Stop would also switch the
    // soldier to idle.
    Enemy::Stop(agent.get());
    animatorStae = "shoot";
    setAnim(false, false, true);
}

void HumanoidAi::TakeDamage(int amount) {
    currentHealth -= amount;
    if (ifFollowOnHit) hitted = true;
    // Dead comes before the blood test, so a hit that sets isDead shows no blood. From 100 health,
    // a hit of 30 leaves 70 and Dead returns at once, while a hit of 100 leaves 0 and goes
    // through.
    Dead();
    if (!isDead && bloodParticle.valid() && bloodParticlePosition)
        engine::instantiate(bloodParticle, bloodParticlePosition->position());
}

void HumanoidAi::ApplyDamage(int amount) {
    TakeDamage(amount);
}

void HumanoidAi::Dead() {
    if (currentHealth > 0) return;
    // Hits on a fallen soldier still reach Dead, so this flag keeps the sound and the coins to a
    // single time.
    if (!isDead && !hasDeathSoundBeenPlayed) {
        hasDeathSoundBeenPlayed = true;
        if (auto* sounds = SoundManager::Instance()) {
            if (isMale)
                sounds->playMaleDeathSound();
            else
                sounds->playFemaleDeathSound();
        }
        ProgressPrefs::addSoldierCoins(100);
        // a fallen soldier stays where it fell instead of sliding on towards its last destination
        Enemy::Stop(agent.get());
        if (agent) agent->setEnabled(false);
    }
    Enemy::Dead();
    if (animMechanim) animMechanim->setBool(ZunConstantManager::dead, true);
}

void HumanoidAi::onAnimatorIK(int) {
    if (!animMechanim) return;
    engine::Animator* a = animMechanim.get();
    // goals last one pass: a soldier that stops placing its hands (it died) lets them go
    for (auto goal : {engine::AvatarIKGoal::LeftHand, engine::AvatarIKGoal::RightHand}) {
        a->setIKPositionWeight(goal, 0);
        a->setIKRotationWeight(goal, 0);
    }
    // Both hand targets must exist even if one hand is used: with only useLeftIk set and no
    // rightHandIk, neither hand is placed.
    if (!useIK || isDead || !leftHandIk || !rightHandIk) return;
    if (useLeftIk) {
        a->setIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1);
        a->setIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1);
        a->setIKPosition(engine::AvatarIKGoal::LeftHand, leftHandIk->position());
        a->setIKRotation(engine::AvatarIKGoal::LeftHand, leftHandIk->rotation());
    }
    if (userightIk) {
        a->setIKPositionWeight(engine::AvatarIKGoal::RightHand, 1);
        a->setIKRotationWeight(engine::AvatarIKGoal::RightHand, 1);
        a->setIKPosition(engine::AvatarIKGoal::RightHand, rightHandIk->position());
        a->setIKRotation(engine::AvatarIKGoal::RightHand, rightHandIk->rotation());
    }
}

} // namespace game

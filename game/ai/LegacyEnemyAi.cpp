/*
 * Drives a soldier whose animation is played as named clips. Each frame `update` keeps an active
 * target, refreshes `detect` and only then asks the base for a decision, so that it rests on
 * current sight. The action overrides run the base action and then request their clip, and hits
 * lead through `TakeDamage` to `Dead`.
 */
#include "game/ai/LegacyEnemyAi.h"

#include <glm/glm.hpp>

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

void LegacyEnemyAi::awake() {
    answer("TakeDamage", [this] { TakeDamage(); });
}

void LegacyEnemyAi::start() {
    Init();
    SetUpAi();
    Stop(agent.get());
}

void LegacyEnemyAi::CheckSight() {
    lookForTarget(detect);
}

void LegacyEnemyAi::update() {
    if (isDead) return;
    if (!target || !target->gameObject()->activeInHierarchy()) {
        target.reset();
        // A `findPlayer` that is set replaces the tag search entirely, even when it answers null.
        if (findPlayer) {
            target = findPlayer();
        } else if (engine::GameObject* p = engine::GameObject::findWithTag("Player")) {
            target = p->transform();
        }
    }
    if (!target) return;
    CheckSight();
    // no firing back from afar: only sight, range and closeness count
    decide(detect, false);
}

void LegacyEnemyAi::playClip(const std::string& name) {
    // Asking for the clip already playing does nothing, so repeated calls do not restart its 0.2 s
    // fade.
    if (animLegacy && !animLegacy->isPlaying(name)) animLegacy->crossFade(name, 0.2f);
}

void LegacyEnemyAi::Move(engine::NavMeshAgent* a, engine::Transform* t) {
    Enemy::Move(a, t);
    animatorStae = "walk";
    playClip(animData.walk);
}

void LegacyEnemyAi::Stop(engine::NavMeshAgent* a) {
    Enemy::Stop(a);
    animatorStae = "idle";
    playClip(animData.idle);
}

void LegacyEnemyAi::Attack() {
    Enemy::Attack();
    Enemy::Stop(agent.get());
    animatorStae = "shoot";
    playClip(animData.shootRocket);
}

void LegacyEnemyAi::TakeDamage() {
    currentHealth -= damage;
    Dead();
}

void LegacyEnemyAi::Dead() {
    // Saved before the base handler runs, since that can set `isDead` and the killing hit would
    // then look like a later one.
    const bool wasDead = isDead;
    Enemy::Dead();
    // the fall plays once; further hits on the body do not start it over
    if (currentHealth <= 0 && !wasDead) {
        Enemy::Stop(agent.get());
        if (agent) agent->setEnabled(false);
        if (animLegacy) animLegacy->crossFade(animData.death, 0.15f);
    }
}

} // namespace game

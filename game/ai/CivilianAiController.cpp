#include "game/ai/CivilianAiController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/SoundManager.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

bool isMeleeHitBox(const engine::Collider& collider) {
    if (!collider.isTrigger()) return false;
    const engine::GameObject* o = collider.gameObject();
    return o->getComponentInParent<kits::shooter::ThirdPersonController>() != nullptr;
}

void CivilianAiController::awake() {
    answerInt("TakeDamage", [this](int v) { TakeDamage(v); });
}

void CivilianAiController::start() {
    anim = getComponent<engine::Animator>();
    currentHealth = health;
    aud = getComponent<engine::AudioSource>();
}

void CivilianAiController::TakeDamage(int damage) {
    if (currentHealth > 0) {
        currentHealth -= damage;
        if (currentHealth > 0) return;
    }
    OnDeath();
}

void CivilianAiController::OnDeath() {
    if (anim) {
        anim->setTrigger("isDead");
        // the fall is for good: without this the humanoid would stand up again once the trigger is spent
        anim->setBool("dead", true);
    }
    su = true;
    dead_ = true;
    invoke("Surrendered", 7.0, [this] { Surrendered(); });
    if (auto* sounds = SoundManager::Instance()) playOnce(sounds->civilianDeath);
}

void CivilianAiController::Surrendered() {
    isSurrended = true;
}

void CivilianAiController::playOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (aud && clip) aud->playOneShot(clip);
}

void CivilianAiController::giveUp() {
    if (auto* sounds = SoundManager::Instance()) playOnce(sounds->surrender);
    if (anim) anim->setBool("isSur", true);
    su = true;
}

void CivilianAiController::onCollisionEnter(const engine::Collision& collision) {
    if (su) return;
    // the baton may be a part of a body or the body itself
    const engine::Collider* part = collision.collider.get();
    const engine::GameObject* body = collision.gameObject.get();
    if ((part && part->gameObject()->compareTag("Danda")) || (body && body->compareTag("Danda"))) giveUp();
}

void CivilianAiController::onTriggerEnter(engine::Collider& other) {
    if (su) return;
    // a baton held as a trigger (so it does not shove its carrier about) touches like a solid one
    if (other.gameObject()->compareTag("Danda")) {
        giveUp();
        return;
    }
    if (!isMeleeHitBox(other)) return;
    giveUp();
    invoke("Surrendered", 7.0, [this] { Surrendered(); });
}

} // namespace game

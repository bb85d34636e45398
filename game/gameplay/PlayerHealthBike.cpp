/*
 * Takes damage for a bike form, by direct call or through the "TakeDamage" and "ApplyDamage"
 * messages, and reports the player's death two seconds after health reaches 0. Contacts with
 * objects tagged "Enemy" send damage the other way, its amount chosen by the body's speed. The
 * delayed report is a named invoke, which lets revive() call it off.
 */
#include "game/gameplay/PlayerHealthBike.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayerKilled.h"

namespace game {

void PlayerHealthBike::awake() {
    answerInt("TakeDamage", [this](int v) { TakeDamage(v); });
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
}

void PlayerHealthBike::start() {
    rigid = getComponent<engine::Rigidbody>();
}

void PlayerHealthBike::TakeDamage(int damageAmount) {
    if (currentHealth <= 0) return; // already down: its one death sequence runs
    // The comparison is strict, so a hit equal to the health left is fatal: with 50 health, a hit
    // of 50 falls through to 0 and the death sequence, while a hit of 49 leaves 1.
    if (currentHealth > static_cast<float>(damageAmount)) {
        currentHealth -= static_cast<float>(damageAmount);
        return;
    }
    currentHealth = 0;
    PlayerDed();
    // Runs over a copy, so a listener may change healthZeroEvent without upsetting this loop.
    for (auto& fn : std::vector<std::function<void()>>(healthZeroEvent))
        if (fn) fn();
}

void PlayerHealthBike::ApplyDamage(int damageAmount) {
    TakeDamage(damageAmount);
}

void PlayerHealthBike::PlayerDed() {
    if (!isInvoking("delayInDialog")) invoke("delayInDialog", 2.0, [] { reportPlayerKilled(); });
}

void PlayerHealthBike::revive(float health) {
    cancelInvoke("delayInDialog");
    currentHealth = health;
}

void PlayerHealthBike::onCollisionEnter(const engine::Collision& collision) {
    handleContact(collision);
}

void PlayerHealthBike::handleContact(const engine::Collision& collision) {
    if (!applyDamage || collision.tag() != "Enemy") return;
    engine::GameObject* other = collision.gameObject.get();
    // rigid is set in start(); the lookup covers a contact handled before that.
    engine::Rigidbody* body = rigid ? rigid.get() : getComponent<engine::Rigidbody>();
    if (!other || !body) return;
    const float speed = glm::length(body->velocity());
    const glm::vec3 at = transform()->position();
    if (speed > 7.f) {
        engine::Log::info("Enemy hit and explosion done");
        other->sendMessage("TakeDamage", 100.f, engine::SendMessageOptions::DontRequireReceiver);
        body->addExplosionForce(10.f, at, 100.f, 3.f);
    }
    if (speed < 6.f) {
        other->sendMessage("TakeDamage", 50.f, engine::SendMessageOptions::DontRequireReceiver);
        body->addExplosionForce(10.f, at, 100.f, 3.f);
    }
}

} // namespace game

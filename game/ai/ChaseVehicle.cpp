/*
 * Turns ApplyDamage and TakeDamage messages into lost health; the hit that uses it up spawns an
 * explosion, shows a message and switches the object off.
 */
#include "game/ai/ChaseVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticlePresets.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

void ChaseVehicle::awake() {
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
    answerInt("TakeDamage", [this](int v) { ApplyDamage(v); });
}

void ChaseVehicle::onEnable() {
    health.currentHealth = health.totalHealth;
    wrecked_ = false;
}

void ChaseVehicle::ApplyDamage(int damage) {
    if (wrecked_) return;
    health.currentHealth -= damage;
    if (health.currentHealth > 0) return;
    // Latched first, so further hits return early until onEnable refills the health. Hits of 25
    // take 60 to 35, 10, then -15, which wrecks.
    wrecked_ = true;
    engine::ParticlePresets::spawn("explosion", transform()->position());
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Vehicle Destroyed !",
                                        std::nullopt, 2);
    gameObject()->setActive(false);
}

} // namespace game

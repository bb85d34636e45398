/*
 * Turns a collision with the player into a damage message scaled by the relative speed of the two
 * bodies.
 */
#include "game/gameplay/garage/RamDamage.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RamDamage::onCollisionEnter(const engine::Collision& collision) {
    handleContact(collision);
}

void RamDamage::handleContact(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!other || collision.tag() != "Player") return;
    // A side without a rigidbody counts as standing still.
    glm::vec3 mine(0.f), theirs(0.f);
    if (auto* rb = getComponent<engine::Rigidbody>()) mine = rb->velocity();
    if (collision.rigidbody) theirs = collision.rigidbody->velocity();
    const float closing = glm::length(mine - theirs);
    if (closing < minimumSpeed) return;
    // With the default values 6 m/s gives 10 * 0.4 = 4, and 20 m/s is capped at 10. The floor of 1
    // keeps a small `damage` from rounding to 0.
    const int amount = std::max(1, static_cast<int>(std::round(damage * std::min(1.f, closing / fullSpeed))));
    other->sendMessage("ApplyDamage", amount, engine::SendMessageOptions::DontRequireReceiver);
}

} // namespace game

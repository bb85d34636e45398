/*
 * Takes hits off a float health pool and removes the object through a delayed call once the pool
 * is spent.
 */
#include "game/ai/RandomAIRAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void RandomAIRAI::awake() {
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
}

void RandomAIRAI::start() {
    positi = transform()->position();
}

void RandomAIRAI::ApplyDamage(int val) {
    health -= static_cast<float>(val);
    // From 10, three hits of 4 leave 6, 2 and -2, so the third schedules the removal.
    if (health <= 0) invoke("Des", 5.0, [this] { Des(); });
}

void RandomAIRAI::Des() {
    engine::destroy(gameObject());
}

} // namespace game

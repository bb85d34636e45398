/*
 * Keeps up to `count` soldiers on the streets, filling free posts at the start and refilling them
 * after losses. Each frame the list of guards is pruned, then one delayed call to post() is queued
 * if too few are alive. Counting guards and finding a free post rest on the same alive() test, so
 * a dead soldier frees his post before his body is gone.
 */
#include "game/gameplay/garage/GuardPosts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ai/Enemy.h"
#include "game/gameplay/garage/PlayerManager.h"

namespace game {

namespace {
bool alive(const engine::Ref<engine::GameObject>& s) {
    auto* ai = s ? s->getComponent<Enemy>() : nullptr;
    return ai && !ai->isDead;
}
} // namespace

void GuardPosts::start() {
    for (int k = 0; k < count; ++k)
        post();
}

int GuardPosts::onGuard() const {
    return static_cast<int>(
        std::count_if(guards_.begin(), guards_.end(), [](const Guard& g) { return alive(g.soldier); }));
}

void GuardPosts::update() {
    for (auto it = guards_.begin(); it != guards_.end();) {
        engine::GameObject* s = it->soldier.get();
        if (s && !s->activeSelf()) engine::destroy(s); // the fallen, once they have dropped out of sight
        if (!s || !s->activeSelf()) {
            it = guards_.erase(it);
            continue;
        }
        ++it;
    }
    // One replacement is pending at a time, so two losses are made good one after the other; a
    // post() that fails is tried again after another delay.
    if (onGuard() < count && !isInvoking("Reinforce")) invoke("Reinforce", respawnDelay, [this] { post(); });
}

bool GuardPosts::post() {
    if (!spawn) return false;
    auto* pm = PlayerManager::Instance();
    const glm::vec3 player = pm && pm->currentPlayer ? pm->currentPlayer->position() : glm::vec3(0.f);
    std::size_t best = posts.size();
    float nearest = 1e9f;
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const float d = glm::length(posts[i] - player);
        const bool taken = std::any_of(guards_.begin(), guards_.end(),
                                       [i](const Guard& g) { return g.post == i && alive(g.soldier); });
        // With `keepAway` at 55 and free posts 40, 60 and 90 metres off, 40 is refused and 60
        // beats 90.
        if (d >= keepAway && !taken && d < nearest) {
            nearest = d;
            best = i;
        }
    }
    if (best == posts.size()) return false;
    ++number_;
    const glm::vec3 to = player - posts[best];
    // looking down the street at the player
    engine::GameObject* s =
        spawn(number_, posts[best], glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
    if (!s) return false;
    guards_.push_back({s, best});
    return true;
}

} // namespace game

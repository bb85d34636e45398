/*
 * Runs a fixed pool of cars by switching them on and off. `start` schedules the first `sendWave`,
 * which goes through `sendCars` to `place`; after that `update` counts the active cars and
 * schedules the next wave or a single replacement, one pending call at a time. It also aims the
 * active cars at the player's current form and moves a car that has stayed too far away for too
 * long.
 */
#include "game/gameplay/garage/EnemyCarWaves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

using engine::GameObject;

namespace {
// Distance on the ground plane; a difference in height does not count.
float flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
} // namespace

void EnemyCarWaves::start() {
    invoke("StartHunt", startDelay, [this] { sendWave(); });
}

glm::vec3 EnemyCarWaves::player() const {
    auto* pm = PlayerManager::Instance();
    return pm && pm->currentPlayer ? pm->currentPlayer->position() : glm::vec3(0.f);
}

int EnemyCarWaves::carsInPlay() const {
    return static_cast<int>(
        std::count_if(cars.begin(), cars.end(), [](const auto& c) { return c && c->activeSelf(); }));
}

void EnemyCarWaves::update() {
    auto* pm = PlayerManager::Instance();
    const glm::vec3 here = player();
    // Kept as long as `cars`, so the indices below stay valid if the list changes.
    lost_.resize(cars.size(), 0.f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        GameObject* c = cars[i].get();
        if (!c || !c->activeSelf()) {
            lost_[i] = 0;
            continue;
        }
        if (auto* d = c->getComponent<kits::vehicles::AiCarDriver>())
            d->target = pm ? pm->currentPlayer.get() : nullptr;
        lost_[i] = flat(c->transform()->position(), here) < contactRange
                       ? 0.f
                       : lost_[i] + engine::Time::deltaTime();
        // held up somewhere (a wall, a dead end): it comes round again from near the player
        if (lost_[i] > seekAfter && place(c, 0)) lost_[i] = 0;
    }
    // A pending call blocks a second one; without this test each frame of the delay would schedule
    // another.
    if (!started_ || isInvoking()) return;
    const int alive = carsInPlay();
    if (waves && alive == 0)
        invoke("NextWave", waveDelay, [this] { sendWave(); });
    else if (!waves && alive < std::min<int>(firstWave, static_cast<int>(cars.size())))
        invoke("Respawn", respawnDelay, [this] { sendCars(1); });
}

void EnemyCarWaves::sendWave() {
    started_ = true;
    ++wave_;
    // With `firstWave` 2 and 4 cars, the waves send 2, 3 and 4 cars, then stay at 4.
    const int n = waves ? std::min<int>(firstWave + wave_ - 1, static_cast<int>(cars.size())) : firstWave;
    if (waves)
        if (auto* messages = ZunMessagingSystem::Instance())
            messages->showPanel("OnScreenMessageTop", nullptr, "WAVE " + std::to_string(wave_),
                                std::to_string(n) + " enemy cars incoming", 3);
    sendCars(n);
}

void EnemyCarWaves::sendCars(int n) {
    std::size_t sent = 0;
    for (auto& c : cars) {
        if (static_cast<int>(sent) >= n) break;
        if (!c || c->activeSelf()) continue;
        c->setActive(true);
        // `place` fails only when there are no spawn points at all, so the car is switched off
        // again and trying the others would be pointless.
        if (!place(c.get(), sent)) {
            c->setActive(false);
            break;
        }
        ++sent;
    }
}

bool EnemyCarWaves::place(GameObject* car, std::size_t rank) {
    const glm::vec3 here = player();
    // the spawn points far enough from the player, nearest first
    std::vector<glm::vec3> order;
    for (const glm::vec3& s : spawns)
        if (flat(s, here) >= keepAway) order.push_back(s);
    if (order.empty()) order = spawns; // a small arena: every point will do
    if (order.empty()) return false;
    std::sort(order.begin(), order.end(),
              [&](const glm::vec3& a, const glm::vec3& b) { return flat(a, here) < flat(b, here); });
    // The rank spreads cars sent together over the points and wraps round: with 3 points, ranks 0
    // to 4 take points 0, 1, 2, 0, 1.
    const glm::vec3 at = order[rank % order.size()];
    // Used to face the car towards the player: one straight along +x gives 90 degrees, along +z 0.
    const glm::vec3 to = here - at;
    if (auto* v = car->getComponent<kits::vehicles::RaycastVehicle>())
        v->teleport(at + glm::vec3(0, 0.3f, 0), glm::degrees(std::atan2(to.x, to.z)));
    else
        car->transform()->setPosition(at);
    return true;
}

} // namespace game

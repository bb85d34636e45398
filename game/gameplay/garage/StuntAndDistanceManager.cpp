/*
 * Turns the watched car's motion into fuel, coins and two on-screen timers, one physics step at a
 * time. Drift and flight follow the same path: time adds up while the state lasts, the first step
 * after it clears the sum, and a later step schedules hiding the display.
 */
#include "game/gameplay/garage/StuntAndDistanceManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalGameManager.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

namespace {

bool nearZero(float v) {
    return std::abs(v) < 1e-5f;
}

std::string oneDecimal(float v, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%s", static_cast<double>(v), unit);
    return buf;
}

GameStateController* state() {
    auto* ggm = GlobalGameManager::Instance();
    return ggm ? ggm->gameStateController.get() : nullptr;
}

} // namespace

void StuntAndDistanceManager::cooldownDrift() {
    if (driftTimeUI) driftTimeUI->setActive(false);
}

void StuntAndDistanceManager::cooldownFly() {
    if (flyTimeUI) flyTimeUI->setActive(false);
}

void StuntAndDistanceManager::fixedUpdate() {
    // The first active car in the list wins. When none is active, the car found earlier stays the
    // watched one.
    for (const auto& c : allCars)
        if (c && c->gameObject()->activeInHierarchy()) {
            currentCar_ = c;
            break;
        }
    kits::vehicles::RaycastVehicle* car = currentCar_.get();
    if (!car) return;
    const float dt = engine::Time::fixedDeltaTime();

    // fuel by distance, in the car only
    distanceTravelled += car->speed() * dt;
    auto* pm = PlayerManager::Instance();
    if (distanceTravelled > 10.f && pm && pm->playerState == PlayerManager::Player::car) {
        // Whole-number division: 10.4 m becomes 10 / 8 = 1 unit, and the reset below starts the
        // next lump from zero.
        if (auto* s = state()) s->addToNitro(static_cast<int>(distanceTravelled) / 8);
        distanceTravelled = 0;
    }

    // coins by drift time
    if (car->isDrifting()) {
        driftTime += dt;
        if (driftText) driftText->setText(oneDecimal(driftTime, "m"));
        if (driftTimeUI) driftTimeUI->setActive(true);
    } else if (!nearZero(driftTime)) {
        // the time is a sum of physics steps: allow for its rounding, so 125 steps of 0.02 s pay as 2.5 s
        if (auto* s = state()) s->addToCoins(static_cast<int>(driftTime * 30.f + 1e-3f));
        // Clearing the sum makes the payment happen once per drift; 2.5 s has just paid 75 coins.
        // The next step without drifting reaches the branch below.
        driftTime = 0;
    } else if (!isInvoking()) {
        invoke("cooldownDrift", 2.0, [this] { cooldownDrift(); });
    }

    // airborne time, read from the last wheel
    const int wheels = static_cast<int>(car->wheels.size());
    // Only the last wheel decides, so the car counts as airborne once that wheel lifts, whatever
    // the others do. A car with no wheels counts as airborne too.
    const bool grounded = wheels > 0 && car->wheelGrounded(wheels - 1);
    if (!grounded) {
        flyTime += dt;
        if (flytext) flytext->setText(oneDecimal(flyTime, "s"));
        if (flyTimeUI) flyTimeUI->setActive(true);
    } else if (nearZero(flyTime)) {
        // The name check keeps a pending hide from being scheduled again on every grounded step.
        if (!isInvoking("cooldownFly")) invoke("cooldownFly", 2.0, [this] { cooldownFly(); });
    } else {
        flyTime = 0;
    }
}

} // namespace game

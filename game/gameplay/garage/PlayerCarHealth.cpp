/*
 * Takes damage sent to the car by name and eases the HUD's power bar towards the health fraction;
 * start() fills the health, overwriting any present value set beforehand.
 */
#include "game/gameplay/garage/PlayerCarHealth.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/frontend/HealthReadout.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

void PlayerCarHealth::awake() {
    answerInt("ApplyDamage", [this](int v) { ApplyDamage(v); });
}

void PlayerCarHealth::start() {
    health.currentHealth = health.totalHealth;
}

void PlayerCarHealth::update() {
    // A total of 0 gives no meaningful fraction, so the bar is left as it is.
    if (!powerPanelFiller || health.totalHealth == 0) return;
    HealthReadout readout;
    readout.read(static_cast<float>(health.currentHealth), static_cast<float>(health.totalHealth));
    const float target = readout.fraction();
    powerPanelFiller->setFillAmount(
        HealthReadout::ease(powerPanelFiller->fillAmount(), target, 2.f * engine::Time::fixedDeltaTime()));
}

void PlayerCarHealth::ApplyDamage(int damage) {
    engine::Log::info("Damage" + std::to_string(damage));
    // Health is not held at 0: a hit of 10 at health 4 leaves -6, so the test has to cover
    // negative values too.
    if (health.currentHealth <= 0) return;
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanel(
            "OnScreenMessageTop", [] { return std::optional<std::string>{}; }, std::string("Taking Damage!"),
            std::nullopt, 1);
    health.currentHealth -= damage;
}

} // namespace game

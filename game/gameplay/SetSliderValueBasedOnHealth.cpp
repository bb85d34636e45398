#include "game/gameplay/SetSliderValueBasedOnHealth.h"

#include <algorithm>

#include "engine/ui/Slider.h"
#include "game/frontend/HealthReadout.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

void SetSliderValueBasedOnHealth::start() {
    // The top is fixed at 100 and health is written unscaled, so 80 health stands at 80.
    if (healthSlider) healthSlider->setRange(healthSlider->minValue(), 100.f);
}

void SetSliderValueBasedOnHealth::update() {
    if (!healthSlider) return;
    // read against the form's current maximum, so a revive's 150 on a 100-point form is a full bar and the
    // next hit shows
    const auto show = [this](float health, float maximum) {
        readout_.read(health, maximum);
        healthSlider->setRange(0.f, readout_.maximum());
        healthSlider->setValue(std::max(health, 0.f));
    };
    if (isBike) {
        if (auto* h = getComponent<PlayerHealthBike>()) show(h->currentHealth, h->startingHealth);
    } else if (auto* c = getComponent<kits::shooter::ThirdPersonController>()) {
        show(c->currentHealth, c->maxHealth);
    }
}

} // namespace game

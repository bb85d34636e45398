#include "game/gameplay/SetSliderValueBasedOnHealth.h"

#include "engine/ui/Slider.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

void SetSliderValueBasedOnHealth::start() {
    if (healthSlider) healthSlider->setRange(healthSlider->minValue(), 100.f);
}

void SetSliderValueBasedOnHealth::update() {
    if (!healthSlider) return;
    float value = -1;
    if (isBike) {
        if (auto* h = getComponent<PlayerHealthBike>()) value = h->currentHealth;
    } else if (auto* c = getComponent<kits::shooter::ThirdPersonController>()) {
        value = c->currentHealth;
    }
    if (value < 0) return;
    // a revive gives more than the usual 100: the bar's end is the health it has then
    if (value > healthSlider->maxValue()) healthSlider->setRange(healthSlider->minValue(), value);
    healthSlider->setValue(value);
}

} // namespace game

/*
 * Copies the health of the bike or the robot, as isBike selects, into a slider every frame.
 */
#include "game/gameplay/SetSliderValueBasedOnHealth.h"

#include "engine/ui/Slider.h"
#include "game/gameplay/PlayerHealthBike.h"
#include "kits/shooter/ThirdPersonController.h"

namespace game {

void SetSliderValueBasedOnHealth::start() {
    // The top is fixed at 100 and health is written unscaled, so 80 health stands at 80.
    if (healthSlider) healthSlider->setRange(healthSlider->minValue(), 100.f);
}

void SetSliderValueBasedOnHealth::update() {
    if (!healthSlider) return;
    if (isBike) {
        if (auto* h = getComponent<PlayerHealthBike>()) healthSlider->setValue(h->currentHealth);
    } else if (auto* c = getComponent<kits::shooter::ThirdPersonController>()) {
        healthSlider->setValue(c->currentHealth);
    }
}

} // namespace game

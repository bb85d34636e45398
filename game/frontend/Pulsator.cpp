/*
 * Drives an endless back-and-forth scale tween through one handle, which pulseScale replaces and
 * stopPulsing kills.
 */
#include "game/frontend/Pulsator.h"

#include "engine/tween/Tweens.h"

namespace game {

void Pulsator::onEnable() {
    myTransfrom = transform();
    pulseScale(1.2f, 1.f);
}

void Pulsator::pulseScale(float scale, float pulsingFrequency) {
    // The old tween must go first, or two would drive the same scale.
    myTween.kill();
    if (!myTransfrom) myTransfrom = transform();
    myTween = engine::tween::scale(myTransfrom.get(), scale, pulsingFrequency)
                  .setLoops(-1, engine::tween::LoopType::Yoyo)
                  .setEase(engine::tween::Ease::InOutSine);
}

void Pulsator::stopPulsing() {
    myTween.kill();
}

} // namespace game

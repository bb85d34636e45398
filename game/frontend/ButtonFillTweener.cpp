#include "game/frontend/ButtonFillTweener.h"

#include "engine/tween/Tweens.h"

namespace game {

void ButtonFillTweener::awake() {
    image = getComponent<engine::ui::Image>();
}

void ButtonFillTweener::onEnable() {
    auto* img = image.get();
    if (!img) return;
    // one sweep at a time: a sweep left from an earlier enabling would fight this one
    sweep_.kill();
    img->setFillAmount(0);
    sweep_ = engine::tween::fill(img, 1, 2.5f)
                 .setEase(engine::tween::Ease::InOutSine)
                 .setLoops(-1, engine::tween::LoopType::Restart);
}

void ButtonFillTweener::onDisable() {
    sweep_.kill();
}

} // namespace game

/*
 * Ties a scroll list's change event to a linear tween towards its nearer end, replacing the
 * running tween each time.
 */
#include "game/frontend/AutoScroller.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace game {

void AutoScroller::start() {
    if (auto* list = scrollRect.get())
        changed_ = list->onValueChanged.subscribe([this](glm::vec2) { startAutoScroll(); });
}

void AutoScroller::startAutoScroll() {
    tween.kill();
    auto* list = scrollRect.get();
    if (!list) return;
    float v = list->verticalNormalizedPosition();
    // Within 0.00001 of the middle no new tween starts, and the former one is already stopped.
    if (std::abs(v - 0.5f) <= 1e-5f) return;
    tween =
        engine::tween::scrollVertical(list, v < 0.5f ? 1.f : 0.f, 95.f).setEase(engine::tween::Ease::Linear);
}

} // namespace game

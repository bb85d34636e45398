/*
 * Keeps the current world's running tweens and steps them once per late frame. New tweens enter
 * through add(), and ended ones leave the list only in the sweep after the step.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Time.h"

namespace engine::tween {

TweenSystem& TweenSystem::ensure() {
    World& w = World::get();
    if (auto* s = w.system<TweenSystem>()) return *s;
    return *w.addSystem(std::make_unique<TweenSystem>());
}

TweenHandle TweenSystem::add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(tween);
    return TweenHandle(std::move(tween));
}

void TweenSystem::lateFrame() {
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // A tween started by a callback is not in this copy, so it first moves in the next step; one
    // killed by an earlier callback is skipped by the check below.
    auto running = tweens_; // callbacks may start or kill tweens
    for (auto& t : running) {
        if (!t->isActive()) continue;
        t->advance(t->unscaled() ? unscaled : scaled);
    }
    std::erase_if(tweens_,
                  [](const std::shared_ptr<Tween>& t) { return !t->isActive() || !t->targetAlive(); });
}

} // namespace engine::tween

/*
 * Keeps the phase, the pause and the wreck panel as separate state and derives the time scale from
 * the last two. A wreck alone therefore leaves time running until `stopForWreckPanel`, and
 * `revive` returns to the phase that `wreck` saved. State changes that affect time end in
 * `applyTimeScale`, except `leave`, which writes 1 directly.
 */
#include "game/gameplay/garage/GaragePlayFlow.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/SoundManager.h"
#include "kits/touch/TouchControls.h"

namespace game {

GaragePlayFlow* GaragePlayFlow::Instance() {
    auto& c = engine::classWideInstance<GaragePlayFlow>();
    if (!c) c = engine::findObjectOfType<GaragePlayFlow>();
    return c.get();
}

void GaragePlayFlow::awake() {
    engine::classWideInstance<GaragePlayFlow>() = this;
    // Written on waking too, so a time scale of 0 left by an earlier scene does not carry over.
    applyTimeScale();
}

void GaragePlayFlow::onDestroy() {
    if (engine::classWideInstance<GaragePlayFlow>().get() == this)
        engine::classWideInstance<GaragePlayFlow>() = nullptr;
}

void GaragePlayFlow::beginTutorial() {
    if (phase_ == GaragePhase::Playing) phase_ = GaragePhase::Tutorial;
}

void GaragePlayFlow::tutorialDone() {
    if (phase_ == GaragePhase::Tutorial) phase_ = GaragePhase::Playing;
    // If the tutorial finishes while the player is wrecked, a revive must not go back to it.
    if (beforeWreck_ == GaragePhase::Tutorial) beforeWreck_ = GaragePhase::Playing;
}

void GaragePlayFlow::wreck() {
    // A second call would save Wrecked as the phase to return to, and `revive` would leave the
    // player wrecked.
    if (phase_ == GaragePhase::Wrecked) return;
    beforeWreck_ = phase_;
    phase_ = GaragePhase::Wrecked;
    // Ends a running pause; otherwise its panel would stay up and time would stand still during
    // the wreck.
    if (paused_) OnResume();
}

void GaragePlayFlow::stopForWreckPanel() {
    if (phase_ != GaragePhase::Wrecked) wreck();
    wreckPanel_ = true;
    applyTimeScale();
}

void GaragePlayFlow::revive() {
    if (phase_ != GaragePhase::Wrecked) return;
    phase_ = beforeWreck_;
    wreckPanel_ = false;
    applyTimeScale();
}

void GaragePlayFlow::OnPause() {
    if (paused_ || phase_ == GaragePhase::Wrecked) return;
    paused_ = true;
    kits::touch::TouchControls::releaseAll(); // no stick stays held under the panel
    if (pausePanel) pausePanel->setActive(true);
    if (auto* s = SoundManager::Instance()) s->PauseAll();
    applyTimeScale();
}

void GaragePlayFlow::OnResume() {
    if (!paused_) return;
    paused_ = false;
    if (pausePanel) pausePanel->setActive(false);
    if (auto* s = SoundManager::Instance()) s->ResumeAll();
    applyTimeScale();
}

void GaragePlayFlow::Toggle() {
    paused_ ? OnResume() : OnPause();
}

void GaragePlayFlow::leave() {
    // Both stops are cleared, so a later `refreshTime` gives 1 as well.
    paused_ = false;
    wreckPanel_ = false;
    engine::Time::setTimeScale(1.f);
}

void GaragePlayFlow::applyTimeScale() {
    engine::Time::setTimeScale(paused_ || wreckPanel_ ? 0.f : 1.f);
}

} // namespace game

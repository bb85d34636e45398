/*
 * Runs the clock of a single tween: it uses up the delay, finds the current loop and the progress
 * within it, and hands the eased progress to the subclass through apply(). Reaching the end goes
 * through kill(true), so a natural finish and a forced one write the same end value and run the
 * same callbacks.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine::tween {

// A negative, infinite or NaN duration becomes 0, which makes the tween complete on its first
// advance after the delay. Without a target it counts as alive for good.
Tween::Tween(const Object* target, float duration)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0.f) {
    if (target) target_ = target->liveToken();
}

void Tween::finish(bool runCallback) {
    active_ = false;
    complete_ = true;
    if (runCallback && onComplete_) {
        // The callback is moved out before it runs, so it can run only once and may set a new one
        // without destroying itself mid-call.
        auto fn = std::move(onComplete_);
        onComplete_ = nullptr;
        fn();
    }
}

void Tween::advance(float dt) {
    if (!active_) return;
    if (!targetAlive()) {
        active_ = false; // the target is gone: end without a word
        return;
    }
    // Written this way round so that NaN also becomes 0.
    if (!(dt > 0)) dt = 0;
    if (delayed_ < delay_) {
        delayed_ += dt;
        if (delayed_ < delay_) return;
        // Time beyond the delay is not lost: with a delay of 0.5 and steps of 0.4 and 0.2, the
        // second step plays 0.1 seconds.
        dt = delayed_ - delay_;
        delayed_ = delay_;
    }
    elapsed_ += dt;
    const bool forever = loops_ < 0;
    if (duration_ <= 0 || (!forever && elapsed_ >= duration_ * float(loops_) - 1e-6f)) {
        kill(true);
        return;
    }
    // With a duration of 2 and 5 seconds elapsed, loop is 2 and t is 0.5; a yoyo plays loop 2
    // forwards and loop 1 backwards.
    int loop = static_cast<int>(std::floor(elapsed_ / duration_));
    float t = (elapsed_ - float(loop) * duration_) / duration_;
    completedLoops_ = loop;
    bool backwards = loopType_ == LoopType::Yoyo && (loop % 2 == 1);
    float lin = backwards ? 1 - t : t;
    apply(evaluate(ease_, lin), lin);
    // The setter called by apply() may have killed the tween, so activity is checked again.
    if (active_ && onUpdate_) onUpdate_();
}

void Tween::kill(bool complete) {
    if (!active_) return;
    if (!complete || !targetAlive()) {
        active_ = false;
        return;
    }
    // the end of the last play: the start again after an even number of yoyo plays
    bool backAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    // Two yoyo plays end at 0, three at 1; an endless tween completes at 1.
    float p = backAtStart ? 0.f : 1.f;
    if (loops_ > 0) {
        elapsed_ = duration_ * float(loops_);
        completedLoops_ = loops_;
    }
    apply(p, p);
    if (onUpdate_) onUpdate_();
    finish(true);
}

Tween* TweenHandle::get() const {
    return (tween_ && tween_->isActive() && tween_->targetAlive()) ? tween_.get() : nullptr;
}

void TweenHandle::kill(bool complete) {
    if (tween_) tween_->kill(complete);
}

#define IP_TWEEN_FORWARD(call)                                                                               \
    if (Tween* t = get()) t->call;                                                                           \
    return *this

TweenHandle& TweenHandle::setEase(Ease e) {
    IP_TWEEN_FORWARD(setEase(e));
}
TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    IP_TWEEN_FORWARD(setLoops(loops, type));
}
TweenHandle& TweenHandle::setUnscaled(bool on) {
    IP_TWEEN_FORWARD(setUnscaled(on));
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    IP_TWEEN_FORWARD(setDelay(seconds));
}
TweenHandle& TweenHandle::setSnapping(bool on) {
    IP_TWEEN_FORWARD(setSnapping(on));
}
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    IP_TWEEN_FORWARD(onComplete(std::move(fn)));
}
TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    IP_TWEEN_FORWARD(onUpdate(std::move(fn)));
}

#undef IP_TWEEN_FORWARD

} // namespace engine::tween

#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

/// What a tween does after reaching its end value.
enum class LoopType {
    Restart, ///< jumps back to the start value and plays again
    Yoyo,    ///< plays backwards, then forwards again, and so on
};

/// One running animation of a value. Tweens are created by the functions of `Tweens.h`, start playing
/// at once, and are advanced after the frame's late updates. A tween whose target has been destroyed
/// ends quietly: no further changes and no completion callback.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Seconds one play lasts.
    float duration() const { return duration_; }
    /// Seconds played since the start, loops included (after the delay).
    float elapsed() const { return elapsed_; }
    /// Whether the tween still runs (neither finished nor killed).
    bool isActive() const { return active_; }
    /// Whether it has reached its end and called its completion.
    bool isComplete() const { return complete_; }
    /// Loops played completely so far.
    int completedLoops() const { return completedLoops_; }

    /// Sets the ease (Ease::OutQuad unless set).
    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    /// Plays `loops` times in all (-1: forever), each loop restarting or reversing.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    /// Counts unscaled time (it runs while the game's time scale is 0) instead of scaled time.
    Tween& setUnscaled(bool on = true) {
        unscaled_ = on;
        return *this;
    }
    /// Waits this many seconds before it starts moving.
    Tween& setDelay(float seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    /// Rounds the values it writes to whole units.
    Tween& setSnapping(bool on = true) {
        snapping_ = on;
        return *this;
    }
    /// Runs once when the tween reaches its end (never for endless loops unless completed by `kill`).
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    /// Runs after every change the tween writes.
    Tween& onUpdate(std::function<void()> fn) {
        onUpdate_ = std::move(fn);
        return *this;
    }
    /// The ease.
    Ease ease() const { return ease_; }
    /// Total plays (-1 forever).
    int loops() const { return loops_; }
    /// How it loops.
    LoopType loopType() const { return loopType_; }
    /// Whether it counts unscaled time.
    bool unscaled() const { return unscaled_; }
    /// Whether it rounds its values.
    bool snapping() const { return snapping_; }

    /// Stops the tween. With `complete` it first jumps to its end and runs its completion.
    void kill(bool complete = false);
    /// Moves the tween on by `dt` seconds (the tween system calls this).
    void advance(float dt);
    /// Whether the tween's target still exists.
    bool targetAlive() const { return !target_ || target_->alive; }
    /// Whether it is bound to this object.
    bool hasTarget(const Object* o) const { return o && target_ == o->liveToken(); }

protected:
    /// A tween of `duration` seconds bound to the liveness of `target` (none: unbound).
    Tween(const Object* target, float duration);
    /// Writes the value for eased progress `p` (0..1, already reversed for yoyo loops); `linear` is the
    /// same progress before easing (shakes follow it).
    virtual void apply(float p, float linear) = 0;

private:
    void finish(bool runCallback);
    float duration_;
    float elapsed_ = 0;
    float delay_ = 0;
    float delayed_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool snapping_ = false;
    bool active_ = true;
    bool complete_ = false;
    int completedLoops_ = 0;
    std::shared_ptr<LiveToken> target_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

/// A handle to a tween that may have ended. Setters chain and do nothing once the tween is gone.
class TweenHandle {
public:
    TweenHandle() = default;
    /// Wraps a tween.
    explicit TweenHandle(std::shared_ptr<Tween> t) : tween_(std::move(t)) {}

    /// The tween while it runs, else null.
    Tween* get() const;
    /// Whether the tween still runs.
    bool isActive() const { return get() != nullptr; }
    /// Whether the tween still runs.
    explicit operator bool() const { return isActive(); }
    /// Stops the tween if it runs (with `complete`, jumping to its end first).
    void kill(bool complete = false);
    /// Forgets the tween without stopping it.
    void reset() { tween_.reset(); }

    /// See `Tween::setEase`.
    TweenHandle& setEase(Ease e);
    /// See `Tween::setLoops`.
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    /// See `Tween::setUnscaled`.
    TweenHandle& setUnscaled(bool on = true);
    /// See `Tween::setDelay`.
    TweenHandle& setDelay(float seconds);
    /// See `Tween::setSnapping`.
    TweenHandle& setSnapping(bool on = true);
    /// See `Tween::onComplete`.
    TweenHandle& onComplete(std::function<void()> fn);
    /// See `Tween::onUpdate`.
    TweenHandle& onUpdate(std::function<void()> fn);

private:
    std::shared_ptr<Tween> tween_;
};

} // namespace engine::tween

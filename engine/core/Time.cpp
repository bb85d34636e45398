/*
 * Answers time queries from the current world's clock state and stops scaled time while pauses are
 * held. The clock getters look the world up on each call and fall back to fixed defaults when
 * there is none. A pause works by setting the time scale to 0, so setTimeScale, beginPause and
 * endPause share one pause state that keeps the scale to return to.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/core/World.h"

namespace engine {

namespace {
TimeState* clocks() {
    World* w = World::current();
    return w ? &w->time() : nullptr;
}

// The system's pauses: while any is held the clocks stand still and the game's scale waits in `resume`.
struct PauseState {
    std::vector<std::uint64_t> held;
    std::uint64_t next = 1;
    float resume = 1;
    // The largest 64-bit value, so no ordinary frame count matches it before a pause has ended.
    std::uint64_t endedFrame = ~std::uint64_t{0};
};

PauseState& pauses() {
    static ClassWide<PauseState> value;
    return value.get();
}
} // namespace

float Time::deltaTime() {
    auto* t = clocks();
    if (!t) return 0;
    return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::unscaledDeltaTime() {
    auto* t = clocks();
    return t ? t->unscaledDeltaTime : 0;
}
float Time::fixedDeltaTime() {
    auto* t = clocks();
    return t ? t->fixedDeltaTime : 0.02f;
}
void Time::setFixedDeltaTime(float s) {
    // A zero or negative step is ignored and the previous one stays in force.
    if (auto* t = clocks(); t && s > 0) t->fixedDeltaTime = s;
}
float Time::timeScale() {
    auto* t = clocks();
    return t ? t->timeScale : 1;
}
void Time::setTimeScale(float s) {
    auto* t = clocks();
    if (!t) return;
    auto& p = pauses();
    // With scale 0.5, beginPause stores 0.5 and sets 0; setTimeScale(2) then changes only
    // `resume`, and the last endPause sets 2.
    if (p.held.empty())
        t->timeScale = s < 0 ? 0 : s;
    else
        p.resume = s < 0 ? 0 : s;
}
std::uint64_t Time::beginPause() {
    auto& p = pauses();
    auto* t = clocks();
    // Only the first pause saves the scale; a nested one would save the 0 set here.
    if (p.held.empty() && t) {
        p.resume = t->timeScale;
        t->timeScale = 0;
    }
    p.held.push_back(p.next);
    return p.next++;
}
void Time::endPause(std::uint64_t pause) {
    auto& p = pauses();
    auto it = std::find(p.held.begin(), p.held.end(), pause);
    // Without this return, ending a pause twice would erase at end() and put an old scale over a
    // newer one.
    if (it == p.held.end()) return;
    p.held.erase(it);
    if (!p.held.empty()) return;
    if (auto* t = clocks()) {
        t->timeScale = p.resume;
        p.endedFrame = t->frameCount;
    }
}
bool Time::paused() {
    return !pauses().held.empty();
}
std::uint64_t Time::pauseEndedFrame() {
    return pauses().endedFrame;
}
double Time::time() {
    auto* t = clocks();
    if (!t) return 0;
    return t->inFixedStep ? t->fixedTime : t->time;
}
double Time::unscaledTime() {
    auto* t = clocks();
    return t ? t->unscaledTime : 0;
}
double Time::realtimeSinceStartup() {
    World* w = World::current();
    return w ? w->realtime() : 0;
}
std::uint64_t Time::frameCount() {
    auto* t = clocks();
    return t ? t->frameCount : 0;
}
float Time::maximumDeltaTime() {
    auto* t = clocks();
    return t ? t->maximumDeltaTime : 1.f / 3.f;
}
bool Time::inFixedTimeStep() {
    auto* t = clocks();
    return t && t->inFixedStep;
}

} // namespace engine

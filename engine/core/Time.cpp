/*
 * Answers time queries from the TimeState of the current world, and falls back to fixed defaults
 * when there is no world. Inside a fixed step, deltaTime and time switch to the fixed clock, so
 * the same game code works in both kinds of update; the unscaled getters do not switch.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
TimeState* clocks() {
    World* w = World::current();
    return w ? &w->time() : nullptr;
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
    // Zero and negative steps are ignored, and the previous step stays in force.
    if (auto* t = clocks(); t && s > 0) t->fixedDeltaTime = s;
}
float Time::timeScale() {
    auto* t = clocks();
    return t ? t->timeScale : 1;
}
void Time::setTimeScale(float s) {
    if (auto* t = clocks()) t->timeScale = s < 0 ? 0 : s;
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
    // Asks the world itself rather than its TimeState, whose values are stored fields.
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

/*
 * Keeps the countdown's start value and passes it on to the `TimeScript` on `timer`. Starting and
 * resetting share `restart`; only starting also shows the object.
 */
#include "game/gameplay/TimeManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/World.h"
#include "game/gameplay/TimeScript.h"

namespace game {

TimeManager* TimeManager::instance() {
    auto& r = engine::classWideInstance<TimeManager>();
    if (!r) r = engine::findObjectOfType<TimeManager>();
    return r.get();
}

void TimeManager::start() {
    engine::classWideInstance<TimeManager>() = this;
}

void TimeManager::onDestroy() {
    auto& r = engine::classWideInstance<TimeManager>();
    // Cleared only while it still names this object, so a manager registered later keeps its
    // place.
    if (r.get() == this) r = nullptr;
}

void TimeManager::restart(float t) {
    time = t;
    if (!timer) return;
    if (auto* script = timer->getComponent<TimeScript>()) script->ResetTime(t);
}

void TimeManager::StartTime(float t) {
    restart(t);
    if (timer) timer->setActive(true);
}

void TimeManager::Reset(float t) {
    restart(t);
}

void TimeManager::TurnOff() {
    if (timer) timer->setActive(false);
}

} // namespace game

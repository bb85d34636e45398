#include "game/gameplay/TimeScript.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"

namespace game {

TimeScript* TimeScript::instance() {
    return engine::classWideInstance<TimeScript>().get();
}

void TimeScript::awake() {
    engine::classWideInstance<TimeScript>() = this;
}

void TimeScript::onDestroy() {
    auto& r = engine::classWideInstance<TimeScript>();
    if (r.get() == this) r = nullptr;
}

void TimeScript::ResetTime(float t) {
    time = t;
    timeUp_ = false;
}

std::string TimeScript::format(float seconds) {
    const int s = static_cast<int>(seconds); // towards zero
    return std::to_string(s / 60) + ":" + std::to_string(s % 60);
}

void TimeScript::update() {
    if (timeUp_) return;
    time -= engine::Time::deltaTime();
    // a long last frame would leave the seconds below zero: the clock stops at 0:0
    if (timerText) timerText->setText(format(time > 0 ? time : 0.f));
    if (time <= 0) timeUp_ = true;
}

} // namespace game

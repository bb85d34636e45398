/*
 * Stores the latest value of each named axis and the state of each named button, written by the
 * on-screen controls and read by name. Presses and releases are kept as frame numbers instead of
 * flags, so nothing has to be cleared when a frame ends. Entries appear on the first write;
 * reading an unknown name gives 0 or false.
 */
#include "kits/touch/TouchControls.h"

#include <algorithm>
#include <map>

#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace kits::touch {

namespace {

struct ButtonState {
    bool held = false;
    // All ones means "has not happened". 0 would not do, since `frame` returns 0 when there is no
    // world.
    std::uint64_t downFrame = ~std::uint64_t{0};
    std::uint64_t upFrame = ~std::uint64_t{0};
};

struct State {
    // `std::less<>` lets `find` take a `string_view` without building a string.
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, ButtonState, std::less<>> buttons;
    bool touched = false;
    bool forced = false;
};

State& state() {
    static engine::ClassWide<State> s;
    return s.get();
}

bool& forced() {
    return state().forced;
}

std::uint64_t frame() {
    return engine::World::current() ? engine::Time::frameCount() : 0;
}

} // namespace

float TouchControls::axis(std::string_view name) {
    auto& a = state().axes;
    auto it = a.find(name);
    return it == a.end() ? 0.f : it->second;
}

void TouchControls::setAxis(std::string_view name, float value) {
    auto& a = state().axes;
    auto it = a.find(name);
    const float v = std::clamp(value, -1.f, 1.f);
    if (it == a.end())
        a.emplace(std::string(name), v);
    else
        it->second = v;
}

void TouchControls::ResetAxis(std::string_view name) {
    setAxis(name, 0.f);
}

bool TouchControls::buttonHeld(std::string_view name) {
    auto& b = state().buttons;
    auto it = b.find(name);
    return it != b.end() && it->second.held;
}

bool TouchControls::buttonDown(std::string_view name) {
    auto& b = state().buttons;
    auto it = b.find(name);
    return it != b.end() && it->second.downFrame == frame();
}

bool TouchControls::buttonUp(std::string_view name) {
    auto& b = state().buttons;
    auto it = b.find(name);
    return it != b.end() && it->second.upFrame == frame();
}

void TouchControls::setButton(std::string_view name, bool held) {
    auto& b = state().buttons;
    auto it = b.find(name);
    if (it == b.end()) it = b.emplace(std::string(name), ButtonState{}).first;
    // Only a change stamps the frame, so repeated presses while held give no second "down".
    // Pressed and released within frame 50, a button reports both edges in that frame.
    if (held && !it->second.held) it->second.downFrame = frame();
    if (!held && it->second.held) it->second.upFrame = frame();
    it->second.held = held;
}

void TouchControls::releaseAll() {
    // Going through `setButton` makes held buttons report their release.
    for (auto& [name, b] : state().buttons)
        if (b.held) setButton(name, false);
    for (auto& [name, v] : state().axes)
        v = 0.f;
}

bool TouchControls::visible() {
    return forced() || state().touched;
}

void TouchControls::setForcedOn(bool on) {
    forced() = on;
}

bool TouchControls::forcedOn() {
    return forced();
}

void TouchControls::noteTouch() {
    state().touched = true;
}

} // namespace kits::touch

/*
 * Answers questions about actions by testing the devices that a table row lists for each. held(),
 * pressed() and released() fetch the row through of() and stop at the first device that says yes,
 * while axis() and look() bypass the table and add their devices together. heldBySystem() silences
 * all of these except released(). Between calls the code keeps the look preferences and the frame
 * in which the pointer was locked.
 */
#include "kits/touch/InputBindings.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "kits/touch/TouchControls.h"

namespace kits::touch {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

namespace {

// Rows must stand in the order of the Action enumerators, because of() uses the enumerator as the
// index; a new action needs its row at the same position. Several actions share an input, such as
// Space for Jump, Brake and Ascend, so a caller should ask only for the actions of the form now
// being played.
std::vector<Binding> makeTable() {
    using A = Action;
    std::vector<Binding> t = {
        {A::Jump, "Jump", {KeyCode::Space}, -1, GamepadButton::South, {}, "Jump", "JUMP"},
        {A::Sprint,
         "Sprint",
         {KeyCode::LeftShift, KeyCode::RightShift},
         -1,
         GamepadButton::LeftStick,
         {},
         "Sprint",
         "SPRINT"},
        {A::Roll,
         "Roll",
         {KeyCode::LeftControl, KeyCode::RightControl},
         -1,
         GamepadButton::East,
         {},
         "Roll",
         "ROLL"},
        {A::MeleeWeak, "Melee", {KeyCode::Q}, -1, GamepadButton::West, {}, "Melee", "HIT"},
        {A::MeleeStrong, "Heavy melee", {KeyCode::E}, -1, GamepadButton::North, {}, "HeavyMelee", "SMASH"},
        {A::PowerUp,
         "Power-up attack",
         {KeyCode::G},
         -1,
         GamepadButton::RightShoulder,
         {},
         "PowerUp",
         "POWER"},
        {A::Fire, "Fire", {KeyCode::F}, 0, {}, GamepadAxis::RightTrigger, "Fire", "FIRE"},
        {A::Aim, "Aim", {KeyCode::Z}, 1, {}, GamepadAxis::LeftTrigger, "Aim", "AIM"},
        {A::Brake, "Handbrake", {KeyCode::Space}, -1, GamepadButton::East, {}, "Brake", "DRIFT"},
        {A::Boost,
         "Boost",
         {KeyCode::LeftShift, KeyCode::RightShift},
         -1,
         GamepadButton::South,
         {},
         "Boost",
         "BOOST"},
        {A::Ascend, "Climb", {KeyCode::Space}, -1, GamepadButton::RightShoulder, {}, "Up", "UP"},
        {A::Descend,
         "Sink",
         {KeyCode::LeftControl, KeyCode::RightControl},
         -1,
         GamepadButton::LeftShoulder,
         {},
         "Down",
         "DOWN"},
        {A::ToBike,
         "To motorbike",
         {KeyCode::Alpha2, KeyCode::B},
         -1,
         GamepadButton::DpadDown,
         {},
         "ToBike",
         "BIKE"},
        {A::ToRobot,
         "To robot",
         {KeyCode::Alpha1, KeyCode::R},
         -1,
         GamepadButton::DpadLeft,
         {},
         "ToRobot",
         "ROBOT"},
        {A::ToFlyingBike,
         "To flying bike",
         {KeyCode::Alpha3, KeyCode::V},
         -1,
         GamepadButton::DpadUp,
         {},
         "ToFlyingBike",
         "FLY"},
        {A::Pause, "Pause", {KeyCode::Escape, KeyCode::P}, -1, GamepadButton::Start, {}, "OnPause", "II"},
        {A::Transform,
         "Car / robot",
         {KeyCode::T},
         -1,
         GamepadButton::DpadRight,
         {},
         "TransforPlayer",
         "CAR / ROBOT"},
    };
    return t;
}

// A row without a trigger answers false before the axis is read. The comparison is strict, so a
// trigger at exactly 0.5 does not count as held.
bool triggerHeld(const Binding& b) {
    return b.padTrigger && Input::getGamepadAxis(*b.padTrigger) > 0.5f;
}

} // namespace

const std::vector<Binding>& InputBindings::table() {
    // Built on the first call and kept for the rest of the run, so references handed out by
    // table() and of() stay valid.
    static const std::vector<Binding> t = makeTable();
    return t;
}

const Binding& InputBindings::of(Action action) {
    // There is no range check: Action::Count has no row and must not be passed.
    return table()[static_cast<std::size_t>(action)];
}

bool InputBindings::heldBySystem() {
    // The second test covers the frame of the release itself: if the pause ends in frame 200, the
    // answer is still true in 200 and turns false in 201.
    return engine::Time::paused() || engine::Time::pauseEndedFrame() == engine::Time::frameCount();
}

bool InputBindings::held(Action action) {
    if (heldBySystem()) return false;
    const Binding& b = of(action);
    for (KeyCode k : b.keys)
        if (Input::getKey(k)) return true;
    // Mouse buttons count only while the pointer is locked, so a click made with a free pointer,
    // for example on a menu, does not also fire the weapon.
    if (b.mouseButton >= 0 && Input::cursorLocked() && Input::getMouseButton(b.mouseButton)) return true;
    if (b.padButton && Input::getGamepadButton(*b.padButton)) return true;
    if (triggerHeld(b)) return true;
    return !b.screenButton.empty() && TouchControls::buttonHeld(b.screenButton);
}

bool InputBindings::pressed(Action action) {
    // Focus navigation blocks the whole query, mouse and controller included, so an input that
    // moved through a panel cannot start an action too. held() has no such test.
    if (heldBySystem() || engine::ui::FocusNavigator::inputTakenThisFrame()) return false;
    const Binding& b = of(action);
    for (KeyCode k : b.keys)
        if (Input::getKeyDown(k)) return true;
    if (b.mouseButton >= 0 && Input::cursorLocked() && Input::getMouseButtonDown(b.mouseButton)) return true;
    if (b.padButton && Input::getGamepadButtonDown(*b.padButton)) return true;
    return !b.screenButton.empty() && TouchControls::buttonDown(b.screenButton);
}

// Neither the system hold nor the pointer lock is tested here, so a key or mouse button let go
// during a pause or after unlocking is still reported. Each key is judged by itself: letting go of
// left Shift answers true for Sprint even if right Shift is still down.
bool InputBindings::released(Action action) {
    const Binding& b = of(action);
    for (KeyCode k : b.keys)
        if (Input::getKeyUp(k)) return true;
    if (b.mouseButton >= 0 && Input::getMouseButtonUp(b.mouseButton)) return true;
    return !b.screenButton.empty() && TouchControls::buttonUp(b.screenButton);
}

float InputBindings::axis(std::string_view name) {
    if (heldBySystem()) return 0;
    // The sources add up and are then limited: a key at 1 with the joystick at 0.6 gives 1, while
    // opposite full inputs cancel to 0.
    return std::clamp(Input::getAxis(name) + TouchControls::axis(name), -1.f, 1.f);
}

namespace {
LookPreferences& looking() {
    static engine::ClassWide<LookPreferences> value;
    return value.get();
}
} // namespace

LookPreferences InputBindings::lookPreferences() {
    return looking();
}

void InputBindings::setLookPreferences(LookPreferences preferences) {
    // Clamped on the way in, so look() can multiply by the stored value unchecked; 0 would
    // otherwise stop the mouse from turning the view.
    preferences.mouseSensitivity = std::clamp(preferences.mouseSensitivity, 0.1f, 5.f);
    looking() = preferences;
}

glm::vec2 InputBindings::look(float dt) {
    glm::vec2 deg(0.f);
    if (heldBySystem()) return deg;
    // locking the pointer moves it to the window's centre: the first frames' movement is that jump
    static engine::ClassWide<std::uint64_t> lockedSince([] { return ~std::uint64_t{0}; });
    // The largest 64-bit value stands for "not locked". The first call that finds the pointer
    // locked stores its frame, and later calls leave it. With a lock seen in frame 100, movement
    // in frames 100 to 102 is dropped and counts from 103.
    const std::uint64_t frame = engine::Time::frameCount();
    if (!Input::cursorLocked())
        lockedSince.get() = ~std::uint64_t{0};
    else if (lockedSince.get() == ~std::uint64_t{0})
        lockedSince.get() = frame;
    // Mouse movement is already an amount per frame, so it is not multiplied by dt: 10 pixels at
    // sensitivity 1 turn 1.5 degrees at any frame rate.
    if (Input::cursorLocked() && frame > lockedSince.get() + 2)
        deg += Input::mouseDelta() * mouseDegreesPerPixel * looking().mouseSensitivity;
    glm::vec2 stick(Input::getGamepadAxis(GamepadAxis::RightX), -Input::getGamepadAxis(GamepadAxis::RightY));
    // The dead zone is round, testing both axes together, and is applied before the look pad is
    // added so that small touch input survives. The stick is not rescaled past it, so turning
    // begins at about 24 degrees per second.
    if (glm::length(stick) < 0.15f) stick = glm::vec2(0.f); // dead zone
    stick += glm::vec2(TouchControls::axis("LookX"), TouchControls::axis("LookY"));
    deg += stick * stickDegreesPerSecond * dt;
    // scripts hold "LookX"/"LookY" in degrees per second
    deg += glm::vec2(Input::getAxis("LookX"), Input::getAxis("LookY")) * stickDegreesPerSecond * dt;
    // Done last, on the sum, so the inversion reaches every look source alike.
    if (looking().invertY) deg.y = -deg.y;
    return deg;
}

std::vector<std::string> InputBindings::helpLines() {
    std::vector<std::string> out;
    for (const Binding& b : table()) {
        std::string line = std::string(b.name) + ":";
        // The first key follows a plain space and later entries a slash. Aim, for instance, reads
        // "Aim: Z / right mouse button / pad LT / on screen Aim" if the key's name is "Z".
        std::string sep = " ";
        for (KeyCode k : b.keys) {
            line += sep + std::string(engine::keyName(k));
            sep = " / ";
        }
        if (b.mouseButton == 0) line += sep + "left mouse button";
        if (b.mouseButton == 1) line += sep + "right mouse button";
        // Indexed by the numeric value of GamepadButton, so the names must keep that enum's order
        // and cover each button used in the table.
        static const char* const pad[] = {"A",     "B",        "X",          "Y",           "Back",
                                          "Guide", "Start",    "left stick", "right stick", "LB",
                                          "RB",    "d-pad up", "d-pad down", "d-pad left",  "d-pad right"};
        if (b.padButton) line += " / pad " + std::string(pad[static_cast<int>(*b.padButton)]);
        if (b.padTrigger) line += b.padTrigger == GamepadAxis::RightTrigger ? " / pad RT" : " / pad LT";
        if (!b.screenButton.empty()) line += " / on screen " + std::string(b.screenButton);
        out.push_back(line);
    }
    return out;
}

} // namespace kits::touch

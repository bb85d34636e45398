#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/SdlWindow.h"
#include "kits/touch/InputBindings.h"

using namespace engine;
using kits::touch::Action;
using kits::touch::InputBindings;

namespace {

// SDL's own controller buttons, by the engine's names for them.
SDL_GameControllerButton sdlButton(GamepadButton b) {
    switch (b) {
    case GamepadButton::South:
        return SDL_CONTROLLER_BUTTON_A;
    case GamepadButton::East:
        return SDL_CONTROLLER_BUTTON_B;
    case GamepadButton::West:
        return SDL_CONTROLLER_BUTTON_X;
    case GamepadButton::North:
        return SDL_CONTROLLER_BUTTON_Y;
    case GamepadButton::Back:
        return SDL_CONTROLLER_BUTTON_BACK;
    case GamepadButton::Guide:
        return SDL_CONTROLLER_BUTTON_GUIDE;
    case GamepadButton::Start:
        return SDL_CONTROLLER_BUTTON_START;
    case GamepadButton::LeftStick:
        return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case GamepadButton::RightStick:
        return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case GamepadButton::LeftShoulder:
        return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case GamepadButton::RightShoulder:
        return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case GamepadButton::DpadUp:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case GamepadButton::DpadDown:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case GamepadButton::DpadLeft:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case GamepadButton::DpadRight:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

// A controller made by SDL's virtual joystick driver: SDL reports it to the window like a plugged-in pad,
// and its buttons and sticks change through SDL's own event queue.
struct GamepadWindowTest : ::testing::Test {
    engine::testing::TestWorld tw;
    std::unique_ptr<SdlWindow> window;
    SDL_Joystick* pad = nullptr;
    int device = -1;

    void SetUp() override {
        std::string why;
        if (!SdlWindow::displayAvailable(why, true)) GTEST_SKIP() << "needs a display: " << why;
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.vsync = false;
        o.highDpi = false;
        o.allowOffscreen = true;
        window = SdlWindow::open(o, why);
        if (!window) GTEST_SKIP() << "no window: " << why;
        // SDL hands controller changes only to a program with keyboard focus unless told otherwise; SDL's
        // off-screen driver (no display) gives no window focus, so the test asks for them all the same
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        // a virtual stick axis spans the whole range; the controller reads its bottom as a released trigger
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    }
    // one frame of the game: SDL's events through the window into the input state
    void frame() {
        window->pumpEvents();
        tw.frames(1);
    }
    // frames until `done` holds (SDL may hand a change over late on a busy machine): at least 60 frames
    // and at least three seconds before giving up
    template <class F> bool framesUntil(F done) {
        const Uint64 start = SDL_GetTicks64();
        for (int i = 0;; ++i) {
            frame();
            if (done()) return true;
            if (i >= 60 && SDL_GetTicks64() - start > 3000) return false;
            SDL_Delay(2);
        }
    }
    // moves an axis, then runs frames until `seen` holds (or a few frames when nothing is to be seen)
    template <class F> bool axis(SDL_GameControllerAxis a, Sint16 value, F seen) {
        SDL_JoystickSetVirtualAxis(pad, a, value);
        return framesUntil(seen);
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, a, value);
        for (int i = 0; i < 8; ++i) {
            frame();
            SDL_Delay(2);
        }
    }
};

} // namespace

TEST_F(GamepadWindowTest, APluggedInControllerDrivesEveryPadBindingThroughTheWindow) {
    ASSERT_TRUE(framesUntil([] { return Input::gamepadConnected(); }))
        << "the window opened the controller SDL announced";

    // every action with a pad button: held while the button is down, pressed on its first frame only
    for (const auto& b : InputBindings::table()) {
        if (!b.padButton) continue;
        SCOPED_TRACE(std::string(b.name));
        SDL_JoystickSetVirtualButton(pad, sdlButton(*b.padButton), 1);
        ASSERT_TRUE(framesUntil([&] { return InputBindings::held(b.action); }));
        EXPECT_TRUE(InputBindings::pressed(b.action)) << "pressed on the first frame it is held";
        frame();
        EXPECT_FALSE(InputBindings::pressed(b.action));
        EXPECT_TRUE(InputBindings::held(b.action));
        SDL_JoystickSetVirtualButton(pad, sdlButton(*b.padButton), 0);
        EXPECT_TRUE(framesUntil([&] { return !InputBindings::held(b.action); }));
    }

    // the triggers fire and aim past half way (raw -32768..32767 is the trigger's 0..1)
    EXPECT_FALSE(InputBindings::held(Action::Fire));
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -12000); // about a third pulled
    EXPECT_FALSE(InputBindings::held(Action::Fire));
    EXPECT_TRUE(
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, [] { return InputBindings::held(Action::Fire); }));
    EXPECT_TRUE(
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, [] { return InputBindings::held(Action::Aim); }));

    // the left stick moves (up is forward), inside the dead zone it rests; the right stick looks
    EXPECT_TRUE(
        axis(SDL_CONTROLLER_AXIS_LEFTX, 32767, [] { return InputBindings::axis("Horizontal") > 0.99f; }));
    EXPECT_TRUE(
        axis(SDL_CONTROLLER_AXIS_LEFTY, -32768, [] { return InputBindings::axis("Vertical") > 0.99f; }));
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_LEFTX, 3000, [] {
        return InputBindings::axis("Horizontal") == 0.f;
    })) << "dead zone";
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767, [] { return InputBindings::look(0.1f).x > 10.f; }))
        << "right stick turns the view right";

    // pulled out with buttons held: nothing stays held
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    ASSERT_TRUE(framesUntil([] { return InputBindings::held(Action::Jump); }));
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    EXPECT_TRUE(framesUntil([] { return !Input::gamepadConnected(); }));
    EXPECT_FALSE(InputBindings::held(Action::Jump));
    EXPECT_FALSE(InputBindings::held(Action::Fire));
    EXPECT_EQ(InputBindings::axis("Vertical"), 0.f);
}

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/SdlWindow.h"
#include "engine/window/WindowFrameSystem.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

std::unique_ptr<SdlWindow> smallWindow(std::string& why) {
    if (!SdlWindow::displayAvailable(why, true)) {
        why = "needs a display (run under xvfb-run): " + why;
        return nullptr;
    }
    WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.vsync = false;
    o.highDpi = false;
    o.allowOffscreen = true;
    auto window = SdlWindow::open(o, why);
    if (!window) why = "no GL window: " + why;
    return window;
}

// The X server's own events for a new window (mapping, focus, the pointer entering or moving) arrive
// a little later, at times of their own. The real pointer is put where the test clicks, so any late
// motion agrees with the test's events; then the server's events are let in and dropped.
void settle(TestWorld& tw, int pointerX, int pointerY) {
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_WarpMouseInWindow(w, pointerX, pointerY);
    for (int i = 0; i < 25; ++i) {
        tw.frames(1);
        SDL_Delay(20);
    }
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

} // namespace

// What the window hears reaches the game's input: keys (the back key as Escape), the mouse in drawable
// pixels with y up, fingers as touches with the first one also the pointer, and pad buttons.
TEST(WindowFrameSystem, WindowEventsBecomeInput) {
    std::string why;
    auto window = smallWindow(why);
    if (!window) GTEST_SKIP() << why;
    GlRenderer renderer(window->gles());
    TestWorld tw;
    tw.world().addSystem(std::make_unique<WindowFrameSystem>(*window, renderer));
    settle(tw, 40, 30);
    const glm::ivec2 size = window->drawableSize();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 40;
    click.button.y = 30; // from the top
    push(click);
    tw.frames(2);
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape)) << "the device's back key";
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, float(size.y) - 30));

    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    click.type = SDL_MOUSEBUTTONUP;
    push(click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    push(finger);
    finger.tfinger.fingerId = 8;
    finger.tfinger.x = 0.5f;
    push(finger);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(pad);
    tw.frames(2);
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 7);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(0.25f * float(size.x), 0.25f * float(size.y)));
    EXPECT_TRUE(Input::getMouseButton(0)) << "the first finger presses like the mouse";
    EXPECT_EQ(Input::mousePosition(), Input::getTouch(0).position);
    EXPECT_TRUE(Input::getGamepadButton(GamepadButton::South));

    finger.type = SDL_FINGERUP;
    finger.tfinger.fingerId = 8;
    push(finger);
    tw.frames(2);
    EXPECT_TRUE(Input::getMouseButton(0)) << "a second finger lifting is not the pointer's release";
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    push(finger);
    tw.frames(1); // a finger that lifted is there, ended, for the frame it lifted in
    EXPECT_FALSE(Input::getMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    tw.frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// Closing the window ends the run whatever loop is turning the frames (a script's wait as much as play).
TEST(WindowFrameSystem, ClosingTheWindowAsksTheGameToQuit) {
    std::string why;
    if (!SdlWindow::displayAvailable(why, true))
        GTEST_SKIP() << "needs a display (run under xvfb-run): " << why;
    WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.vsync = false;
    o.highDpi = false;
    o.allowOffscreen = true;
    auto window = SdlWindow::open(o, why);
    if (!window) GTEST_SKIP() << "no GL window: " << why;
    GlRenderer renderer(window->gles());
    {
        TestWorld tw;
        tw.world().addSystem(std::make_unique<WindowFrameSystem>(*window, renderer));
        tw.frames(2);
        EXPECT_FALSE(Application::isQuitRequested());

        SDL_Event close{};
        close.type = SDL_QUIT;
        push(close);
        tw.frames(1);
        EXPECT_TRUE(window->closeRequested());
        EXPECT_TRUE(Application::isQuitRequested());
    }
}

// A scripted or replayed run hears no device: keys, clicks and a pointer moving over the window change
// nothing (the script's own input still arrives), while closing the window still ends the run.
TEST(WindowFrameSystem, WithAScriptAsTheSourceDevicesAreIgnoredButTheCloseIsNot) {
    std::string why;
    auto window = smallWindow(why);
    if (!window) GTEST_SKIP() << why;
    GlRenderer renderer(window->gles());
    for (InputSource source : {InputSource::Script, InputSource::Replay}) {
        SCOPED_TRACE(static_cast<int>(source));
        TestWorld tw;
        tw.world().addSystem(std::make_unique<WindowFrameSystem>(*window, renderer));
        Input::setSource(source);
        settle(tw, 40, 30);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_W;
        push(key);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 90;
        motion.motion.y = 60;
        motion.motion.xrel = 50;
        motion.motion.yrel = 30;
        push(motion);
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 90;
        click.button.y = 60;
        push(click);
        Input::queue({InputEvent::Kind::KeyDown, KeyCode::Space, 0, {}, 0});
        tw.frames(1);
        EXPECT_FALSE(Input::getKey(KeyCode::W));
        EXPECT_FALSE(Input::getMouseButton(0));
        EXPECT_EQ(Input::mouseDelta(), glm::vec2(0));
        EXPECT_TRUE(Input::getKey(KeyCode::Space)) << "the script's own key";

        SDL_Event close{};
        close.type = SDL_QUIT;
        push(close);
        tw.frames(1);
        EXPECT_TRUE(Application::isQuitRequested());
    }
}

// Losing focus lets go of what the devices held and drops the pointer motion of the frame; a pointer
// passing over the window in the background moves nothing. A script's held key stays down.
TEST(WindowFrameSystem, FocusLossClearsDeviceInputButNotAScripts) {
    std::string why;
    auto window = smallWindow(why);
    if (!window) GTEST_SKIP() << why;
    GlRenderer renderer(window->gles());
    TestWorld tw;
    tw.world().addSystem(std::make_unique<WindowFrameSystem>(*window, renderer));
    settle(tw, 40, 30);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    tw.frames(1);
    ASSERT_TRUE(Input::getKey(KeyCode::W));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 90;
    motion.motion.y = 60;
    motion.motion.xrel = 50;
    motion.motion.yrel = 30;
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(motion);
    push(lost);
    push(motion); // over the window in the background
    tw.frames(1);
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(0));
    push(motion);
    tw.frames(1);
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(0));
    EXPECT_FALSE(Input::getKey(KeyCode::W)) << "let go in the frame after the loss";

    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(gained);
    tw.frames(1);
    Input::setSource(InputSource::Script);
    Input::queue({InputEvent::Kind::KeyDown, KeyCode::Space, 0, {}, 0});
    tw.frames(1);
    push(lost);
    tw.frames(2);
    EXPECT_TRUE(Input::getKey(KeyCode::Space)) << "the script still holds it";
}

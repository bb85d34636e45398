/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the game's input.
 * `SdlWindow::open` starts the video through `startVideo`, which leaves the retry decisions to
 * `display::start`, then makes a window and a context of the preferred OpenGL kind or the other
 * one. After that, `pumpEvents` drains SDL's queue into `handle`, which keeps the window's state
 * and feeds both `Input` and `ui::UiSystem`, and then refreshes `Screen` with the drawable size.
 * Positions leave here in drawable pixels with y up. The destructor gives back the SDL subsystems
 * that `open` started.
 */
#include "engine/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"

#include "engine/core/LeakCheck.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DisplayStart.h"
#include "engine/window/Screen.h"

namespace engine {

// What SDL hands out for one window. An `SdlWindow` whose handles are gone owns nothing, which is
// how the destructor recognises a failed `open`.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Open controllers by joystick instance id, the id that SDL's removal and input events carry.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    bool hasPrimary = false;  // a finger is acting as the pointer
    // Meaningful only while `hasPrimary` is set; the flag, and not a special id, says that no
    // finger is the pointer.
    SDL_FingerID primary = 0; // which one
};

namespace {

// Maps a physical key, whatever letter the keyboard layout puts on it. The three ranges rely on
// `KeyCode` listing its letters, digits 1 to 9 and function keys in SDL's order without gaps: C
// lies 2 after A in SDL, so it becomes `KeyCode::A` + 2. A key without a counterpart gives `None`,
// which `handle` drops.
KeyCode keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 is outside this range and has its own case
    // below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_0:
        return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return KeyCode::Escape; // the device's back key
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
        return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
        return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
        return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::RightArrow;
    default:
        return KeyCode::None;
    }
}

// Names the face buttons by where they sit, not by their letter. A button with no counterpart
// gives -1, which `handle` drops.
int padButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return static_cast<int>(GamepadButton::South);
    case SDL_CONTROLLER_BUTTON_B:
        return static_cast<int>(GamepadButton::East);
    case SDL_CONTROLLER_BUTTON_X:
        return static_cast<int>(GamepadButton::West);
    case SDL_CONTROLLER_BUTTON_Y:
        return static_cast<int>(GamepadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK:
        return static_cast<int>(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return static_cast<int>(GamepadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
        return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return static_cast<int>(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return static_cast<int>(GamepadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return static_cast<int>(GamepadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return static_cast<int>(GamepadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return static_cast<int>(GamepadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return static_cast<int>(GamepadButton::DpadRight);
    default:
        return -1;
    }
}

// Maps the axis number alone; the value keeps SDL's sign in `handle`, so a stick pushed down is
// positive although positions have y up. An unknown axis gives -1 and is dropped.
int padAxis(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return static_cast<int>(GamepadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY:
        return static_cast<int>(GamepadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return static_cast<int>(GamepadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return static_cast<int>(GamepadAxis::RightY);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return static_cast<int>(GamepadAxis::LeftTrigger);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return static_cast<int>(GamepadAxis::RightTrigger);
    default:
        return -1;
    }
}

// Asks for OpenGL ES 3.0 or core OpenGL 3.3. The attributes are SDL's global state, read when the
// context is created, so they have to be set again before a try with the other kind. `out` is null
// on failure.
bool tryContext(SDL_Window* w, bool gles, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    out = SDL_GL_CreateContext(w);
    return out != nullptr;
}

} // namespace

namespace {
// Declared ahead because `open` calls it; the definition stands further down in the same unnamed
// namespace.
bool startVideo(std::string& why, bool allowOffscreen);
} // namespace

// Answers null with the reason in `error` on failure. Judge success by the pointer: when the first
// kind of context fails and the second works, `error` still holds the text of the first failure.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
    // the display's libraries (D-Bus, the GL driver) keep a few blocks until the process ends; they are
    // not ours to free, so the leak checker of sanitizer builds is told to look away while they start
    UnownedAllocations thirdPartyAllocations;
    // the mouse of a phone-shaped window is a finger: SDL reports its presses and drags as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, o.touchOnly ? "1" : "0");
    if (!startVideo(error, o.allowOffscreen)) return nullptr;
    // game controllers are optional: a machine without joystick support still gets a window
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("Window: no game controller support: ") + SDL_GetError());

    // Framebuffer attributes must be set before the window is created, since SDL chooses the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // With high DPI allowed the drawable can have more pixels than the window has points, which is
    // why positions go through `toPixels`.
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop fullscreen covers the screen at the desktop's own resolution and does not switch the
    // display mode.
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    glm::ivec2 size(o.width, o.height);
    // The usable bounds leave out taskbars and docks. If SDL cannot tell them, the size stays as
    // asked for.
    if (SDL_Rect usable; o.fitDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = fitInto(size, {usable.w, usable.h});

    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->h_ = std::make_unique<Handles>();
    win->touchOnly_ = o.touchOnly;
    auto& h = *win->h_;
    std::string glesError;
    // The preferred kind comes first, the other second. The window is made anew for each, because
    // the profile can decide the pixel format that a window gets at its creation.
    for (bool gles : {o.preferGles, !o.preferGles}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        h.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                    size.y, flags);
        if (!h.window) {
            error = std::string("cannot open a window (") + SDL_GetError() + ")";
            continue;
        }
        if (tryContext(h.window, gles, h.context)) {
            win->gles_ = gles;
            break;
        }
        // SDL's error is read before the window is destroyed, as later SDL calls may replace it.
        error = std::string("no OpenGL 3.3 or OpenGL ES 3 context (") + SDL_GetError() + ")";
        if (gles) glesError = SDL_GetError();
        SDL_DestroyWindow(h.window);
        h.window = nullptr;
    }
    // Neither kind worked. The handles are dropped first so that the destructor, which runs on
    // return, stops at its first line; otherwise it would quit the same reference-counted
    // subsystems a second time.
    if (!h.context) {
        win->h_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    if (o.preferGles && !win->gles_)
        Log::info("Window: no OpenGL ES 3 context here (" + glesError + "); drawing through OpenGL 3.3");
    SDL_GL_MakeCurrent(h.window, h.context);
    // A driver may refuse vsync; the interval is then set to 0 explicitly so that its state is
    // known.
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync) SDL_GL_SetSwapInterval(0);
    glm::ivec2 d = win->drawableSize();
    Screen::setSize(d.x, d.y);
    float ddpi = 0;
    // The dots per inch are recorded only when SDL knows them, so `Screen` otherwise keeps what it
    // has.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(h.window), &ddpi, nullptr, nullptr) == 0)
        Screen::setDpi(ddpi);
    return win;
}

// Shrinks a size to at most `share` of the usable area, keeping its proportions, and never
// enlarges it. With a share of 0.9, 1000 x 2000 in 1920 x 1000 gives a room of min(1.728, 0.45) =
// 0.45 and so 450 x 900. A zero or negative side on either size returns `wanted` unchanged, which
// also avoids a division by zero.
glm::ivec2 fitInto(glm::ivec2 wanted, glm::ivec2 usable, float share) {
    if (wanted.x <= 0 || wanted.y <= 0 || usable.x <= 0 || usable.y <= 0) return wanted;
    const float room =
        std::min(share * float(usable.x) / float(wanted.x), share * float(usable.y) / float(wanted.y));
    // A size that fits the area but exceeds its share is still shrunk: 950 wide in 1000 at a share
    // of 0.9 has a room of about 0.95 and becomes 900.
    if (room >= 1 && wanted.x <= usable.x && wanted.y <= usable.y) return wanted;
    const float scale = std::min(room, 1.f);
    // The floor of 64 applies to each side alone, so a very narrow window can lose its
    // proportions: 45 x 900 becomes 64 x 900.
    return {std::max(64, int(std::lround(float(wanted.x) * scale))),
            std::max(64, int(std::lround(float(wanted.y) * scale)))};
}

namespace {

// Asks SDL's drivers for the displays the environment names why they cannot be used; SDL passes over them
// without a word when it falls back to a driver that shows nothing. Runs with the video stopped.
std::string askNamedDrivers(const display::Named& named) {
    std::string why;
    for (const char* name : {"x11", "wayland"}) {
        if ((name[0] == 'x' ? named.x11 : named.wayland).empty()) continue;
        // Cleared so that the text read below belongs to this driver and not to an earlier call.
        SDL_ClearError();
        // Naming the driver makes SDL try that one alone, without falling back, so its own error
        // comes out.
        if (SDL_VideoInit(name) == 0) {
            SDL_VideoQuit(); // it answers now: the next try will find it
            continue;
        }
        const std::string error = SDL_GetError();
        if (!error.empty()) why += (why.empty() ? "" : "; ") + error;
    }
    // Empty when each named display answered this time or SDL gave no reason.
    return why;
}

// One start of SDL's video as SDL chooses the driver.
display::Attempt startVideoOnce(const display::Named& named) {
    // Three results are possible: not started with SDL's error, started on a usable driver, or
    // started on a driver that shows nothing with the named displays' errors in `error`.
    display::Attempt a;
    // Leaves SIGINT and SIGTERM to the process; SDL would otherwise turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Used for the first start and for the restart after asking the drivers; `a.driver` describes
    // the latest successful start.
    auto startSdl = [&] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            a.error = SDL_GetError();
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        a.driver = driver ? driver : "";
        return true;
    };
    if (!startSdl()) return a;
    // With DISPLAY set to a server that does not answer, SDL may end up on "offscreen" and report
    // success. The video is stopped before the x11 driver is asked, because `SDL_VideoInit` would
    // replace the running one.
    if (!named.driverChosen && named.any() && (a.driver == "offscreen" || a.driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const std::string why = askNamedDrivers(named);
        // started again, so that the caller may still take the off-screen driver
        if (!startSdl()) return a;
        // Set although the video started, so that the caller can say why the display was passed
        // over.
        a.error = why;
    }
    a.started = true;
    return a;
}

// Starts SDL's video; without a display SDL falls back to drivers that show nothing, which only count
// when asked for (by the caller, or by the player through SDL_VIDEODRIVER). A named display that does
// not answer is tried a few times: a loaded X server can refuse a connection for a moment.
bool startVideo(std::string& why, bool allowOffscreen) {
    UnownedAllocations thirdPartyAllocations; // see `SdlWindow::open`
    auto env = [](const char* name) {
        const char* value = SDL_getenv(name);
        return std::string(value ? value : "");
    };
    display::Named named;
    named.x11 = env("DISPLAY");
    named.wayland = env("WAYLAND_DISPLAY");
    // Set but empty still counts as chosen here, whereas an empty DISPLAY or WAYLAND_DISPLAY
    // counts as unset.
    named.driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    display::Driver driver;
    // Borrows `named`, so `driver` must not be used after this function returns.
    driver.start = [&] { return startVideoOnce(named); };
    driver.stop = [] { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); };
    driver.pause = [](int ms) { SDL_Delay(static_cast<Uint32>(ms)); };
    const display::Outcome outcome = display::start(named, allowOffscreen, driver);
    // `why` is left untouched on success.
    if (!outcome.ok) why = outcome.why;
    return outcome.ok;
}

} // namespace

// Really starts the video and stops it again, so with a display that does not answer it takes as
// long as the retries in `display::start`.
bool SdlWindow::displayAvailable(std::string& why, bool allowOffscreen) {
    if (!startVideo(why, allowOffscreen)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return true;
}

SdlWindow::~SdlWindow() {
    // No handles means that `open` failed and has already given the subsystems back.
    if (!h_) return;
    for (auto& [id, pad] : h_->pads)
        SDL_GameControllerClose(pad);
    // The context goes before the window it was created for, and both before the video subsystem
    // that they need.
    if (h_->context) SDL_GL_DeleteContext(h_->context);
    if (h_->window) SDL_DestroyWindow(h_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // Other users of SDL, such as sound, may still be running; `SDL_Quit` would end them too, so
    // it waits until no subsystem is left.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit(); // the last user also releases SDL's helpers (D-Bus)
}

// Size in pixels, as OpenGL draws; `windowSize` is in the points that mouse events use. The two
// can differ on a high-DPI display.
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, hgt = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &hgt);
    return {w, hgt};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, hgt = 0;
    SDL_GetWindowSize(h_->window, &w, &hgt);
    return {w, hgt};
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(h_->window);
}

// Needs the window's context to be current, as `open` leaves it; `glGetString` gives null without
// one, shown as "?".
std::string SdlWindow::glDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(h_->window, title.c_str());
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(h_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(h_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Sides below 1 are raised to 1, since SDL refuses them. The pump handles whatever else is waiting
// too, so input may be queued and `Screen` updated by the time this returns.
void SdlWindow::setSize(glm::ivec2 size) {
    SDL_SetWindowSize(h_->window, std::max(1, size.x), std::max(1, size.y));
    pumpEvents(); // the resize reaches SDL's idea of the window before anyone asks its size
}

void SdlWindow::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) SDL_GL_SetSwapInterval(0);
}

// For a window of 640 x 360 points with 1280 x 720 pixels, the point (100, 50) becomes (200, 720 -
// 100) = (200, 620).
glm::vec2 SdlWindow::toPixels(float x, float y) const {
    // window points, y down → drawable pixels, y up
    glm::ivec2 win = windowSize(), draw = drawableSize();
    // A window side can be 0; the scale is then 1 instead of a division by zero.
    float sx = win.x > 0 ? float(draw.x) / float(win.x) : 1,
          sy = win.y > 0 ? float(draw.y) / float(win.y) : 1;
    return {x * sx, float(draw.y) - y * sy};
}

// A movement is scaled and flipped but not offset by the height: at two pixels per point, (3, 4)
// becomes (6, -8).
glm::vec2 SdlWindow::toPixelDelta(float dx, float dy) const {
    glm::ivec2 win = windowSize(), draw = drawableSize();
    float sx = win.x > 0 ? float(draw.x) / float(win.x) : 1,
          sy = win.y > 0 ? float(draw.y) / float(win.y) : 1;
    return {dx * sx, -dy * sy};
}

void SdlWindow::applyCursor() {
    // the pointer is locked only while the window has focus, so it comes back when the player leaves
    // and only while the player drives the game: a script or a replay never takes the desktop's pointer
    const bool lock = Input::cursorLocked() && focused() && Input::acceptsDevices() && !touchOnly_;
    // SDL is called only on a change; `cursorLockApplied_` and `cursorShown_` remember what was
    // last asked of it, so the mouse mode and cursor must not be changed elsewhere.
    if (lock != cursorLockApplied_) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        cursorLockApplied_ = lock;
    }
    // A locked pointer counts as hidden, whatever the game asks; unlocking brings back the game's
    // own choice in the same call.
    const bool show = !lock && Input::cursorVisible();
    if (show != cursorShown_) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = show;
    }
}

// The cursor is settled before the events are read, so a focus change found in this pump reaches
// the cursor at the next one.
void SdlWindow::pumpEvents() {
    applyCursor();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(&e);
    // Read after every pump, so a resize or a move to a display of another density needs no event
    // case of its own.
    glm::ivec2 d = drawableSize();
    Screen::setSize(d.x, d.y);
}

// Sleeps until an event comes or `ms` milliseconds pass. The wait takes that event off SDL's
// queue, so it must be handled here before the pump drains the rest.
void SdlWindow::waitEvents(int ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) handle(&e);
    pumpEvents();
}

// Works in two passes: window state and controller connections are followed regardless of the
// input source, then input is passed on only while `Input` accepts devices. The event comes as
// `const void*` and must point to an `SDL_Event`.
void SdlWindow::handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    using K = InputEvent::Kind;
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND: // a phone's app going behind another one
        minimised_ = true;
        Input::focusLost();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            Input::focusLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        // Being minimised is tracked apart from focus: restoring the window clears `minimised_`,
        // while `focused_` waits for its own event.
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            Input::focusLost();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, not the instance id that a removal
        // carries, so the id is asked for once the pad is open. The pad is opened even while
        // devices are not accepted, because SDL sends controller input only from open pads.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            h_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            if (Input::acceptsDevices() && !touchOnly_)
                Input::queue({K::GamepadConnected, KeyCode::None, 0, {}, 0});
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = h_->pads.find(e.cdevice.which); it != h_->pads.end()) {
            SDL_GameControllerClose(it->second);
            h_->pads.erase(it);
            // Connections are reported per pad, the disconnection only for the last one: two pads
            // plugged in and pulled out queue two connected events and one disconnected.
            if (h_->pads.empty() && Input::acceptsDevices() && !touchOnly_)
                Input::queue({K::GamepadDisconnected, KeyCode::None, 0, {}, 0});
        }
        break;
    default:
        break;
    }
    // the rest is input, taken only while the devices are the source
    if (!Input::acceptsDevices()) return;
    if (touchOnly_) {
        // a phone: fingers (the mouse's among them) and the back key; no keyboard, mouse or pad of its own
        const bool finger = e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
        // `keyOf` maps both the device's back key and a keyboard's Escape to `Escape`, so Escape
        // works as the back key in a phone-shaped window on a desktop.
        const bool back =
            (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && keyOf(e.key.keysym.scancode) == KeyCode::Escape;
        if (!finger && !back) return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held keys repeat in SDL; dropping the repeats leaves one `KeyDown` per press.
        if (e.key.repeat) break;
        KeyCode k = keyOf(e.key.keysym.scancode);
        if (k != KeyCode::None) Input::queue({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, k, 0, {}, 0});
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers report themselves
        if (!focused()) break; // a pointer passing over a window in the background moves nothing in the game
        Input::queue({K::MouseMove, KeyCode::None, 0, toPixels(float(e.motion.x), float(e.motion.y)), 0,
                      toPixelDelta(float(e.motion.xrel), float(e.motion.yrel))});
        // The interface has a queue of its own, so pointer changes are sent twice: to `Input` for
        // the game and here for the widgets, with -1 as the mouse's id.
        ui::UiSystem::queuePointer(
            {-1, ui::PointerPhase::Move, toPixels(float(e.motion.x), float(e.motion.y))});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A touch already queues its own mouse events below; SDL's imitation of them would count
        // the tap twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        // Buttons beyond left, right and middle have no number here and are dropped.
        if (b < 0) break;
        const glm::vec2 at = toPixels(float(e.button.x), float(e.button.y));
        Input::queue({e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, KeyCode::None, b, at, 0});
        // Widgets hear of the left button alone; the others reach only `Input`.
        if (b == 0)
            ui::UiSystem::queuePointer(
                {-1, e.type == SDL_MOUSEBUTTONDOWN ? ui::PointerPhase::Down : ui::PointerPhase::Up, at});
        break;
    }
    case SDL_MOUSEWHEEL:
        // The wheel's two directions travel in the field that holds the position for mouse events,
        // and are not converted to pixels.
        Input::queue({K::Scroll, KeyCode::None, 0, {float(e.wheel.x), float(e.wheel.y)}, 0});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        glm::ivec2 d = drawableSize();
        // SDL gives touches as fractions of the window with y down: (0.25, 0.25) on 1280 x 720
        // pixels becomes (320, 540).
        glm::vec2 p(e.tfinger.x * float(d.x), (1 - e.tfinger.y) * float(d.y));
        K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
        Input::queue({kind, KeyCode::None, static_cast<int>(e.tfinger.fingerId), p, 0});
        // The interface gets the finger under its own id, and the mouse events made below go to
        // `Input` alone, so a tap does not press a widget twice.
        ui::UiSystem::queuePointer({static_cast<int>(e.tfinger.fingerId),
                                    kind == K::TouchDown ? ui::PointerPhase::Down
                                    : kind == K::TouchUp ? ui::PointerPhase::Up
                                                         : ui::PointerPhase::Move,
                                    p});
        // the first finger is also the pointer, so a tap presses buttons like a click
        if (kind == K::TouchDown && !h_->hasPrimary) {
            // The role stays with this finger until it lifts. A second finger already down does
            // not inherit it; the next new touch does.
            h_->hasPrimary = true;
            h_->primary = e.tfinger.fingerId;
            Input::queue({K::MouseDown, KeyCode::None, 0, p, 0});
        } else if (h_->hasPrimary && h_->primary == e.tfinger.fingerId) {
            Input::queue({kind == K::TouchUp ? K::MouseUp : K::MouseMove, KeyCode::None, 0, p, 0});
            if (kind == K::TouchUp) h_->hasPrimary = false;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        int a = padAxis(e.caxis.axis);
        if (a >= 0) {
            // The raw range is -32768 to 32767, so the lowest value falls just below -1 and is
            // clamped when queued. Values past the dead zone are not rescaled: 4915 gives 0, while
            // 4916 gives about 0.15.
            float v = float(e.caxis.value) / 32767.f;
            if (std::abs(v) < 0.15f) v = 0; // dead zone
            Input::queue({K::GamepadAxisMoved, KeyCode::None, a, {}, std::max(-1.f, std::min(1.f, v))});
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int b = padButton(e.cbutton.button);
        if (b >= 0)
            Input::queue({e.type == SDL_CONTROLLERBUTTONDOWN ? K::GamepadDown : K::GamepadUp,
                          KeyCode::None,
                          b,
                          {},
                          0});
        break;
    }
    default:
        break;
    }
}

} // namespace engine

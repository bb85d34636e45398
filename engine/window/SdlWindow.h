#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

/// How the window opens.
struct WindowOptions {
    std::string title = "Iron Precinct"; ///< title bar text
    int width = 1280;                    ///< width in screen points
    int height = 720;                    ///< height in screen points
    bool fullscreen = false;             ///< desktop-sized borderless full screen
    bool vsync = true;                   ///< wait for the display's refresh
    bool resizable = true;               ///< the player may resize it
    bool highDpi = true;                 ///< draw at the display's full pixel density
    bool allowOffscreen = false;         ///< accept SDL's off-screen driver when there is no display (tests)
    bool preferGles = false;             ///< try OpenGL ES 3 first (the phones' API) instead of OpenGL 3.3
    bool fitDesktop = false;             ///< shrink the size, keeping its shape, to fit the desktop
    bool touchOnly = false; ///< a phone's input: fingers (the mouse is one) and the back key only
};

/// The size a window of `wanted` points takes on a desktop of `usable` points: `wanted` itself when it
/// fits, else scaled down with its shape kept to fill at most `share` of either side (never below 64).
glm::ivec2 fitInto(glm::ivec2 wanted, glm::ivec2 usable, float share = 0.9f);

/// The game's window with its OpenGL context, on SDL2. Turns SDL's events into `Input` events (pointer
/// positions in drawable pixels, origin bottom-left), keeps `Screen` current, and reports focus and close.
/// Device events reach the game only while `Input` takes the devices, pointer motion only while the window
/// has focus; a lost focus is reported to `Input`, and the pointer is locked only for a player at the
/// devices. A touch-only window (phone mode) turns the mouse into a finger and lets no key through but
/// Escape, the phone's back key; the pointer is never locked there.
class SdlWindow {
public:
    /// Opens a window with an OpenGL 3.3 core context (or OpenGL ES 3 when that is all there is);
    /// null with the reason in `error` when there is no display or no usable GL.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    /// Whether a window could be opened here (a display answers; with `allowOffscreen`, SDL's off-screen
    /// driver counts too); false with the reason in `why`.
    static bool displayAvailable(std::string& why, bool allowOffscreen = false);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Reads every pending event: input, resizes, focus changes, close requests.
    void pumpEvents();
    /// Waits up to `ms` milliseconds for an event (used while paused), then pumps.
    void waitEvents(int ms);
    /// Whether the player asked to close the window.
    bool closeRequested() const { return closeRequested_; }
    /// Whether the window has input focus and is not minimised.
    bool focused() const { return focused_ && !minimised_; }
    /// Size of the GL drawable in pixels.
    glm::ivec2 drawableSize() const;
    /// Size of the window in screen points.
    glm::ivec2 windowSize() const;
    /// Shows the frame just drawn.
    void swap();
    /// Whether the context is OpenGL ES.
    bool gles() const { return gles_; }
    /// Renderer and version of the GL context.
    std::string glDescription() const;
    /// Changes the title bar text.
    void setTitle(const std::string& title);
    /// Whether the window covers the whole screen.
    bool fullscreen() const;
    /// Switches between a desktop-sized full screen and the window.
    void setFullscreen(bool on);
    /// Resizes the window to `size` screen points (a script's resize, a turn of the phone); `Screen`
    /// follows at once.
    void setSize(glm::ivec2 size);
    /// Whether only fingers and the back key reach the game (phone mode).
    bool touchOnly() const { return touchOnly_; }
    /// Waits for the display's refresh at every swap, or not.
    void setVsync(bool on);

private:
    SdlWindow() = default;
    void handle(const void* sdlEvent);
    glm::vec2 toPixels(float x, float y) const;
    glm::vec2 toPixelDelta(float dx, float dy) const;
    void applyCursor();
    struct Handles;
    std::unique_ptr<Handles> h_;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool gles_ = false;
    bool touchOnly_ = false;
    bool cursorLockApplied_ = false;
    bool cursorShown_ = true;
};

} // namespace engine

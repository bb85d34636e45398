#pragma once
#include <functional>
#include <span>
#include <string>

namespace engine::display {

/// The displays the environment names, and whether the player chose SDL's video driver.
struct Named {
    std::string x11;           ///< DISPLAY, empty when unset
    std::string wayland;       ///< WAYLAND_DISPLAY, empty when unset
    bool driverChosen = false; ///< SDL_VIDEODRIVER is set
    /// Whether a display server is named at all.
    bool any() const { return !x11.empty() || !wayland.empty(); }
};

/// What one try at starting the video driver gave.
struct Attempt {
    bool started = false; ///< SDL's video started
    std::string driver;   ///< the driver it started on ("x11", "wayland", "offscreen", "dummy")
    std::string error;    ///< SDL's error when it did not start, or why the named displays were not used
};

/// What starting the video gave in the end.
struct Outcome {
    bool ok = false;  ///< the video runs on an acceptable driver
    std::string why;  ///< why not, when not ok
    int attempts = 0; ///< how many times the driver was started
};

/// How starting the video is done, so that the decisions below run without SDL.
struct Driver {
    std::function<Attempt()> start;    ///< starts the video once
    std::function<void()> stop;        ///< stops video that started on a driver not accepted
    std::function<void(int ms)> pause; ///< waits before the next try
};

/// The pauses, in milliseconds, between tries at reaching a named display that did not answer.
inline constexpr int kRetryPausesMs[] = {100, 250, 500, 1000};

/// Why the named displays could not be used ("the X server at DISPLAY=:1 could not be reached (...)").
std::string unreachable(const Named& named, const std::string& sdlError);

/// Starts the video. Without a named display it fails at once unless the player chose a driver or
/// `allowOffscreen` accepts SDL's off-screen one. A named display that does not answer (SDL fails, or
/// falls back to a driver that shows nothing) is tried again after each of `pauses`, since a busy server
/// can refuse a connection for a moment; after the last, an allowed off-screen driver is taken, and
/// otherwise the answer says which display did not answer, with SDL's error.
Outcome start(const Named& named, bool allowOffscreen, const Driver& driver,
              std::span<const int> pauses = kRetryPausesMs);

} // namespace engine::display

/*
 * Decides whether the video driver that SDL started is good enough, whether to try again, and what
 * to report on failure. The work itself goes through the callbacks in `Driver`. Each start that is
 * not accepted is stopped before the next try or the failing return, so video is left running only
 * when the outcome is ok.
 */
#include "engine/window/DisplayStart.h"

#include "engine/core/Log.h"

namespace engine::display {

namespace {

// drivers that run without showing anything
bool showsNothing(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

} // namespace

std::string unreachable(const Named& named, const std::string& sdlError) {
    std::string what;
    if (!named.x11.empty()) what = "the X server at DISPLAY=" + named.x11;
    if (!named.wayland.empty())
        what += (what.empty() ? "" : " and ") + std::string("the Wayland compositor at WAYLAND_DISPLAY=") +
                named.wayland;
    std::string text = what + " could not be reached";
    if (!sdlError.empty()) text += " (" + sdlError + ")";
    return text;
}

Outcome start(const Named& named, bool allowOffscreen, const Driver& driver, std::span<const int> pauses) {
    Outcome out;
    // Returns before the driver is touched, so `attempts` stays 0.
    if (!named.driverChosen && !allowOffscreen && !named.any()) {
        out.why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return out;
    }
    for (std::size_t retry = 0;; ++retry) {
        const Attempt a = driver.start();
        ++out.attempts;
        // the player's own choice of driver is taken as it comes, even one that shows nothing
        const bool accepted = a.started && (named.driverChosen || !showsNothing(a.driver) ||
                                            (a.driver == "offscreen" && allowOffscreen && !named.any()));
        if (accepted) {
            if (retry > 0) Log::info("Window: the display answered on try " + std::to_string(out.attempts));
            out.ok = true;
            return out;
        }
        if (!named.any()) {
            // nothing to wait for: the driver that was asked for, or the only one allowed, is not there
            if (a.started) driver.stop();
            out.why =
                "no display (" + (a.started ? "SDL found only its " + a.driver + " driver" : a.error) + ")";
            return out;
        }
        const std::string why = unreachable(named, a.error);
        // There is one more try than there are pauses: the default four give up to five tries and
        // 1850 ms of waiting.
        if (retry < pauses.size()) {
            if (a.started) driver.stop();
            Log::warning("Window: " + why + "; trying again in " + std::to_string(pauses[retry]) + " ms");
            driver.pause(pauses[retry]);
            continue;
        }
        // The last try's driver is kept running, so this path must not call `stop`.
        if (a.started && a.driver == "offscreen" && allowOffscreen) {
            Log::warning("Window: " + why + "; drawing off-screen");
            out.ok = true;
            return out;
        }
        if (a.started) driver.stop();
        out.why = why;
        if (out.attempts > 1) out.why += " after " + std::to_string(out.attempts) + " tries";
        return out;
    }
}

} // namespace engine::display

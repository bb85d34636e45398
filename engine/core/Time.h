#pragma once
#include <cstdint>

namespace engine {

/// How far a clock may fall short of a due time and still count as having reached it: sums of frame
/// steps in floating point land a hair before the exact instant.
inline constexpr double kTimeEpsilon = 1e-7;

/// Clocks of the current world: scaled game time, unscaled time and real time.
class Time {
public:
    /// Scaled seconds of this frame (the fixed step inside fixedUpdate).
    static float deltaTime();
    /// Unscaled seconds of this frame.
    static float unscaledDeltaTime();
    /// Seconds of one fixed step (0.02 by default).
    static float fixedDeltaTime();
    /// Sets the fixed step.
    static void setFixedDeltaTime(float s);
    /// Factor from real to game time; 0 pauses scaled time.
    static float timeScale();
    /// Sets the time scale (negative values count as 0). While a pause is held the value is kept for
    /// when the last pause ends and the clocks stay stopped.
    static void setTimeScale(float s);
    /// Stops scaled time until `endPause` with the answer: for the system's own pauses (a full-screen ad,
    /// the window in the background), which the game's own time-scale writes must not undo. Pauses nest.
    static std::uint64_t beginPause();
    /// Ends a pause of `beginPause` (an unknown or ended one is ignored); when no pause is left the time
    /// scale becomes the one in force before the first, or the last one the game set since.
    static void endPause(std::uint64_t pause);
    /// Whether a pause of `beginPause` is held.
    static bool paused();
    /// The frame in which the last pause ended (so input read later in that frame can still be held).
    static std::uint64_t pauseEndedFrame();
    /// Scaled seconds since the world started (the fixed-step time inside fixedUpdate).
    static double time();
    /// Unscaled seconds since the world started, at the start of this frame.
    static double unscaledTime();
    /// Real seconds since the world started, read now.
    static double realtimeSinceStartup();
    /// Number of frames begun so far.
    static std::uint64_t frameCount();
    /// Largest scaled step a frame may advance (longer frames are clamped).
    static float maximumDeltaTime();
    /// Whether the world is inside a fixed step.
    static bool inFixedTimeStep();
};

} // namespace engine

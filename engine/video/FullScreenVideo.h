#pragma once
#include <string>

namespace engine::video {

/// Plays a clip over the whole game: its pictures full-screen on black, scaled to cover the window
/// (cropping what does not fit), above the UI, with its sound if it has any and without controls. The
/// game keeps running underneath; the clip runs on unscaled time and ends by itself. Headless runs draw
/// nothing but the clip still runs its length, so whatever waits for it behaves the same.
class FullScreenVideo {
public:
    /// Starts `fileName` (looked up under the read-only data folder's "videos/", e.g. "Car.mp4")
    /// full-screen over the game; false and one error line "Video: <name>: <problem>" when the file
    /// is missing or cannot be decoded. A second play replaces the first.
    static bool play(const std::string& fileName);
    static bool isPlaying(); ///< a clip is on screen
    static void stop();      ///< ends the clip at once
};

} // namespace engine::video

#pragma once
#include <functional>

namespace engine {

/// Stops the game while its window is in the background, as a phone's app is paused when another one
/// comes to the front. On losing focus (or being minimised) the running play is paused the way the player
/// pauses it (its pause panel comes up), every sound is held and every held key, button and finger is let
/// go; the frame loop runs no frames while `update` answers true. On regaining focus the sounds that were
/// playing go on (a sound paused before, or held under a full-screen ad, stays as it was) and frames run
/// again; play waits on its pause panel until the player resumes it, so nobody is thrown back into a
/// fight while reaching for the keys.
class FocusPause {
public:
    /// Pauses the play that is running, if any; answers whether it did (false in a menu or when already
    /// paused, under a panel or an ad).
    using PausePlay = std::function<bool()>;

    /// A pause that stops play through `pausePlay` (none: only sound and input are held).
    explicit FocusPause(PausePlay pausePlay = {}) : pausePlay_(std::move(pausePlay)) {}
    FocusPause(const FocusPause&) = delete;
    FocusPause& operator=(const FocusPause&) = delete;
    /// Ends a hold of the sound that is still in force.
    ~FocusPause();

    /// Reports whether the window has focus now; answers whether the game is paused.
    bool update(bool focused);
    /// Whether the game is paused.
    bool paused() const { return paused_; }
    /// Whether the last loss of focus paused running play (its pause panel is showing).
    bool pausedPlay() const { return pausedPlay_; }

private:
    PausePlay pausePlay_;
    bool paused_ = false;
    bool pausedPlay_ = false;
};

} // namespace engine

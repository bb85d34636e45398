#pragma once

namespace engine {

/// Stops the game while its window is in the background: on losing focus (or being minimised) every
/// sound pauses and every held key, button and finger is let go; on regaining it the sounds go on.
/// The frame loop asks `update` once a frame and runs no frames while it answers true.
class FocusPause {
public:
    /// Reports whether the window has focus now; answers whether the game is paused.
    bool update(bool focused);
    /// Whether the game is paused.
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
};

} // namespace engine

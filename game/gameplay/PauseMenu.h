#pragma once
#include "engine/core/Component.h"

namespace game {

/// The gameplay scene's pause: stops the game at time scale 0 with the pause panel up, and lets it go on.
class PauseMenu : public engine::Behaviour {
public:
    /// The panel shown while paused.
    engine::Ref<engine::GameObject> pausePanel;

    /// Pauses (the scene's "OnPause" button and the pause key).
    void OnPause();
    /// Goes on playing (the panel's "OnResume" button).
    void OnResume();
    /// Pauses or goes on.
    void Toggle();
    /// Whether the game is paused.
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
};

} // namespace game

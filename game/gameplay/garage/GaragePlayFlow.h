#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

/// Where a garage play scene stands.
enum class GaragePhase : std::int32_t {
    Tutorial, ///< the first-play tutorial runs
    Playing,  ///< free play
    Wrecked,  ///< the player's form is gone: the wreck panel comes up, play stops under it
};

/// The flow of a garage play scene, one phase at a time, and the one writer of the time scale in it: time
/// runs in the tutorial and in play, stops while paused and once the wreck panel is up, and runs again for
/// a revive or before another scene loads. A wrecked player cannot pause.
class GaragePlayFlow : public engine::Behaviour {
public:
    /// The panel shown while paused.
    engine::Ref<engine::GameObject> pausePanel;

    /// The live flow of the scene, or null.
    static GaragePlayFlow* Instance();

    /// The phase.
    GaragePhase phase() const { return phase_; }
    /// Whether the game is paused.
    bool paused() const { return paused_; }
    /// The scene starts with the tutorial (before the first frame).
    void beginTutorial();
    /// The tutorial's last step is done: free play.
    void tutorialDone();
    /// The player's form is gone: no more pausing or changing form; time still runs (the wreck burns).
    void wreck();
    /// The wreck panel is up: time stops.
    void stopForWreckPanel();
    /// A revive: back to where the wreck found the player (the tutorial or free play), time running.
    void revive();
    /// Pauses (the "OnPause" button and the pause key); refused while wrecked.
    void OnPause();
    /// Goes on playing (the panel's "OnResume" button).
    void OnResume();
    /// Pauses or goes on.
    void Toggle();
    /// Another scene is about to load: time runs again.
    void leave();
    /// Writes the time scale of the phase again (time runs unless paused or under the wreck panel).
    void refreshTime() { applyTimeScale(); }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void applyTimeScale();
    GaragePhase phase_ = GaragePhase::Playing;
    GaragePhase beforeWreck_ = GaragePhase::Playing;
    bool paused_ = false;
    bool wreckPanel_ = false;
};

} // namespace game

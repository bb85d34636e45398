#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class MiniTutorial;

/// Bookkeeping of a single running tutorial step (no effect on play).
class CustomTutorial : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> list; ///< not used
    bool runningTutorial = false;                      ///< a step is running (refuses new ones)
    bool tutorialCompleted = false;                    ///< not used
    bool tutorialStarted = false;                      ///< not used

    /// Takes `t` as the current step unless one is running.
    void InitTutorial(MiniTutorial* t);
    /// Takes `t` and runs `act` unless `t` is missing or a step is running.
    void StartTutorial(MiniTutorial* t, const std::function<void()>& act);
    /// Forgets the current step.
    void EndTutorail();
    /// The current step, or null.
    MiniTutorial* current() const { return currentTutorial_.get(); }

private:
    engine::Ref<MiniTutorial> currentTutorial_;
};

} // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class MiniTutorial;

/// Runs the first-play tutorial: the steps of `seq` in order, then the `fire` step, and then marks the
/// tutorial done ("Tu" = 1) so later plays skip it. A named list of steps can be run too (its end does not
/// mark the tutorial done).
class TutorialManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> canvas;     ///< the tutorial's canvas (not used by the logic)
    engine::Ref<engine::GameObject> mainHub;    ///< not used by the logic
    std::vector<engine::Ref<MiniTutorial>> seq; ///< the main sequence
    std::int32_t seqIndex = 0;                  ///< position of the running step in `seq`
    std::int32_t cusIndexSequence = 0;          ///< position in the named list
    engine::Ref<MiniTutorial> fire;             ///< the step after the main sequence
    engine::Ref<MiniTutorial> jump;             ///< not used by the logic
    engine::Ref<MiniTutorial> joystick;         ///< not used by the logic
    engine::Ref<MiniTutorial> aim;              ///< not used by the logic
    engine::Ref<MiniTutorial> panCamera;        ///< not used by the logic
    engine::Ref<MiniTutorial> currentTutorial;  ///< the running step, or none
    bool isPlayingSequence = false;             ///< the main sequence is in use
    bool sequenceComplete = false;              ///< the main sequence has been worked through
    std::vector<std::string> cusChecking;       ///< names passed on when the named list advances
    std::vector<std::string> customArray;       ///< the named list being worked through

    /// The manager enabled last.
    static TutorialManager* instance();

    /// Begins the main sequence unless the tutorial is done.
    void StartTutorialSeq();
    /// `isPlayingSequence`.
    bool IsPlayingSequence() const { return isPlayingSequence; }
    /// The same as `TriggerTutorial(index)`.
    void PlaySequence(int index) { TriggerTutorial(index); }
    /// Starts `tutorial` unless a step is running.
    void TriggerTutorial(MiniTutorial* tutorial);
    /// Starts the step of `seq` with this name unless a step is running.
    void TriggerTutorial(const std::string& tutorial);
    /// Starts `seq[index]`.
    void TriggerTutorial(int index);
    /// Starts the next step of the named list (filled from `index` when empty) unless a step is running.
    void TriggerTutorial(const std::vector<std::string>& index);
    /// Appends the names of `arr` to `customArray` and answers it.
    std::vector<std::string> CustomTutorialIndex(const std::vector<std::string>& arr);
    /// The next index of the main sequence (0 after the last), stored in `seqIndex`.
    int ManageIndex(int i);
    /// Decides what follows a finished step.
    void TutorialComplete();
    /// A step reports that it has finished.
    void CurrentTutorialCompleted();

protected:
    void onEnable() override;

private:
    bool busy();
    bool startNamed(const std::string& name);
};

} // namespace game

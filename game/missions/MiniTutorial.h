#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

/// One step of the tutorial: shows its instruction and the on-screen pieces it is about, waits until the
/// player has done the action (`ActionToComplete`, or the Y key), holds 2 s (not for "Transformer"),
/// switches its pieces off and reports to the `TutorialManager`.
class MiniTutorial : public engine::Behaviour {
public:
    std::string tutorialName;                           ///< the step's name
    bool condition = false;                             ///< the player has done the action
    bool isActive = false;                              ///< the step is running
    engine::Ref<engine::ui::Text> disText;              ///< where the instruction is written
    std::string messageToDisplay;                       ///< the instruction
    engine::Ref<engine::ui::Image> target;              ///< highlight shown with the step (optional)
    std::vector<engine::Ref<engine::GameObject>> onOff; ///< shown while the step runs

    /// Name of the step whose first frame ran last.
    static std::string& tutoNam();

    /// Runs the step.
    void StartTutorail();
    /// The same as `StartTutorail`.
    void StartInitiation() { StartTutorail(); }
    /// The player did the action.
    void ActionToComplete();
    /// Does nothing.
    void OnComplete() {}

protected:
    void start() override;
    void update() override;

private:
    engine::Routine waitForAction();
};

} // namespace game

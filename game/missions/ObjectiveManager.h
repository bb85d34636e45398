#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

/// The objective panel: briefings and debriefings of levels and missions. The heading is set at once and
/// the body typed out one character at a time in real time, so it also types while the game is paused; the
/// okay button closes the panel and asks the level flow whether the level is complete.
class ObjectiveManager : public engine::Behaviour {
public:
    /// Real seconds between two typed characters.
    static constexpr double kTypingPause = 0.01;

    engine::Ref<engine::ui::Text> txt;              ///< the body text
    engine::Ref<engine::ui::Text> missionStatement; ///< the heading text
    engine::Ref<engine::GameObject> panel;          ///< the panel, shown and hidden whole
    std::string objectivetext;                      ///< the body being typed

    /// The registered panel manager, or the first one in the loaded scenes.
    static ObjectiveManager* Instance();

    /// Shows the panel headed `mState` and types `str` into its body; sets the time scale to 1. A run
    /// already typing goes on with the new text from where it was.
    void StartText(const std::string& str, const std::string& mState);
    /// The okay button: clears and hides the panel, then asks the level flow whether the level is complete.
    void OnOkayClick();
    /// Whether the panel is up.
    bool shown() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine Typing();
};

} // namespace game

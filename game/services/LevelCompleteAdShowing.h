#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

/// The waiting screen of the level-complete panel: when an end-of-level ad is ready, counts "3", "2", "1"
/// in real time (so also while the game is paused), asks for the ad, then shows the panel's buttons.
/// With no ad ready the buttons show at once.
class LevelCompleteAdShowing : public engine::Behaviour {
public:
    /// The panel's buttons and other objects that appear when it is ready.
    std::vector<engine::Ref<engine::GameObject>> objButton;
    /// The waiting screen.
    engine::Ref<engine::GameObject> panel;
    /// The waiting screen's label.
    engine::Ref<engine::ui::Text> showText;
    /// Forces the waiting screen even when no ad is ready.
    bool testing = false;

    /// Routine: the three-second countdown in real time, then the ad request and the buttons.
    engine::Routine Countdown();

protected:
    /// Decides between the countdown and showing the buttons at once.
    void onEnable() override;

private:
    void setButtons(bool visible);
    void setPanel(bool visible);
    void setText(const char* text);
};

} // namespace game

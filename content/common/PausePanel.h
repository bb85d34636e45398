#pragma once
#include <vector>

#include "game/gameplay/ControlsHelp.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace content::common {

/// The pause panel of both front ends.
struct PausePanel {
    engine::GameObject* panel = nullptr;  ///< "pausePanel", inactive
    engine::ui::Button* resume = nullptr; ///< "OnResume", in the middle of the bottom row
};

/// The pause panel "pausePanel" on `hud`: the title "PAUSED", the controls help of the front end in two
/// columns ("controlsHelp": the first section on the left, the rest on the right) and the "RESUME" button.
/// The front end wires the button and adds its own buttons to the bottom row (left and right of resume).
PausePanel pausePanel(engine::GameObject* hud, const std::vector<game::ControlsHelp::Section>& help);

} // namespace content::common

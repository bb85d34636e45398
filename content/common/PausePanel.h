#pragma once
#include <vector>

#include "game/gameplay/ControlsHelpPanel.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
namespace game {
class SettingsMenu;
} // namespace game

namespace content::common {

/// The pause panel of both front ends, with the settings and the controls help it opens.
struct PausePanel {
    engine::GameObject* panel = nullptr;             ///< "pausePanel", inactive
    engine::ui::Button* resume = nullptr;            ///< "OnResume", in the middle of the bottom row
    engine::ui::Button* settings = nullptr;          ///< "OnSettings", top left
    engine::ui::Button* help = nullptr;              ///< "OnHelp" ("?"), top left beside the settings
    game::SettingsMenu* settingsMenu = nullptr;      ///< the settings panel "settingsPanel" on the HUD
    game::ControlsHelpPanel* controlsHelp = nullptr; ///< the controls help "controlsHelpPanel" (also F1)
};

/// The pause panel "pausePanel" on `hud`: the title "PAUSED", the controls help of the front end's `bodies`
/// in two columns ("controlsHelp": the first body on the left, the rest and the `changes` of form on the
/// right), the "RESUME" button, and top left the settings and "?" buttons; the settings panel, and beside
/// the pause panel on the HUD the controls help panel of the active form (the front end sets
/// `controlsHelp->activeBody`). The front end wires resume and adds its own buttons to the bottom row (left
/// and right of resume).
PausePanel pausePanel(engine::GameObject* hud, const std::vector<game::Body>& bodies,
                      const std::vector<kits::touch::Action>& changes);

} // namespace content::common

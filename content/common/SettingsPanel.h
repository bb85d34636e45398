#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
namespace game {
class SettingsMenu;
}

namespace content::common {

/// The settings panel "settingsPanel" (inactive) on a canvas of its own, "SettingsCanvas", drawn over the
/// HUD and the garage's top bar: "SETTINGS", a row per setting under the headings SOUND, GRAPHICS and
/// CONTROLS, "Restore defaults" and "CLOSE" ("close", also the back key). Answers its menu.
game::SettingsMenu* settingsPanel();

/// The button "OnSettings" under `parent` that opens `menu`'s panel.
engine::ui::Button* settingsButton(engine::GameObject* parent, game::SettingsMenu* menu,
                                   const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                                   glm::vec2 offset);

} // namespace content::common

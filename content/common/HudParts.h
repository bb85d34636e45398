#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Color.h"
#include "kits/touch/InputBindings.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace content::common {

/// The play HUD's canvas, "GamePlayHud": scaled from 1280x720, drawn over the scene.
engine::GameObject* hudCanvas();

/// An empty object named `name` under `parent`, stretched over it.
engine::GameObject* stretchedPanel(engine::GameObject* parent, const std::string& name);

/// A plain coloured plate on `go`.
engine::ui::Image* plate(engine::GameObject* go, engine::ui::Color colour);

/// A health bar "healthSlider" (or `name`) in the HUD's top left corner: a dark track with a green fill.
engine::ui::Slider* healthBar(engine::GameObject* hud, glm::vec2 size, glm::vec2 offset,
                              const std::string& name = "healthSlider");

/// One form's control set on the HUD.
struct ControlSet {
    engine::GameObject* root = nullptr;         ///< the set, inactive until its form is in play
    engine::GameObject* stick = nullptr;        ///< the on-screen move stick
    engine::GameObject* look = nullptr;         ///< the on-screen look pad
    std::vector<engine::GameObject*> buttons{}; ///< the on-screen buttons, in the order asked for
};

/// A form's control set named `name`: a line of key hints on the desktop and, on touch screens, the
/// on-screen controls (a move stick, a look pad and a round button per action, named after the action's
/// on-screen button in the binding table), with a crosshair when asked.
ControlSet controlSet(engine::GameObject* hud, const std::string& name, const std::string& keys,
                      const std::vector<std::pair<kits::touch::Action, std::string>>& buttons,
                      bool crosshair = false);

/// The robot's on-screen buttons, the same in both front ends: fire, jump, roll, sprint, the two melee
/// blows, the power-up and aim.
std::vector<std::pair<kits::touch::Action, std::string>> robotButtons();

/// A meter shown while it counts: a caption over a value ("DRIFT" / "2.5m"); `holder` is its plate.
engine::ui::Text* meter(engine::GameObject* hud, const std::string& name, const std::string& caption,
                        glm::vec2 offset, engine::GameObject*& holder);

/// A yellow frame drawn over a control while a tutorial step is about it (inactive).
engine::GameObject* highlight(engine::GameObject* over, const std::string& name);

} // namespace content::common

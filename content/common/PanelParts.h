#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace content::common {

/// A panel of the play HUD that stops play (pause aside: the end of a level, a wreck, a revive offer): a
/// framed box `name` in the middle of the screen with its heading at the top ("title"/"titleText"),
/// inactive.
engine::GameObject* modalPanel(engine::GameObject* hud, const std::string& name, const std::string& heading,
                               glm::vec2 size);

/// The text of such a panel ("body"/"bodyText"), wrapped in `size` at `offset` from the middle.
engine::ui::Text* panelBody(engine::GameObject* panel, const std::string& text, glm::vec2 size,
                            glm::vec2 offset);

} // namespace content::common

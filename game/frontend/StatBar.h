#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine

namespace game {

/// A labelled figure bar of the selection screens and the store: a caption on the left, a dark track and
/// a fill that grows from the left with the figure (0 to 1).
class StatBar {
public:
    /// Builds a bar under `parent` (anchored at `anchor`, `size` in reference units) and answers its fill
    /// image, whose object is named `name`.
    static engine::ui::Image* build(engine::GameObject* parent, const std::string& name,
                                    const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                                    glm::vec2 offset = {0, 0});
};

} // namespace game

#pragma once
#include <cstdint>
#include <memory>

#include "engine/ui/Color.h"
#include "engine/ui/Font.h"

namespace game {

/// One text style of the registry: face, size, colour, optional shadow and outline.
struct Style {
    std::shared_ptr<const engine::ui::Font> font = engine::ui::defaultFont(); ///< the face
    std::int32_t fontSize = 14;                                               ///< size in reference units
    engine::ui::Color fontColor{1, 1, 1, 1};                                  ///< text colour
    bool ifShadow = false;                         ///< whether the label gets a shadow
    engine::ui::Color shadowColor{0, 0, 0, 0.5f};  ///< shadow colour
    bool ifOutline = false;                        ///< whether the label gets an outline
    engine::ui::Color outlineColor{0, 0, 0, 0.5f}; ///< outline colour
};

} // namespace game

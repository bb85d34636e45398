#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine::ui {

/// Four copies of the graphic on its object drawn behind it, shifted diagonally, so it reads as outlined.
class Outline : public Behaviour {
public:
    /// Colour of the copies.
    Color effectColor{0, 0, 0, 0.5f};
    /// Shift of the copies in reference units.
    glm::vec2 effectDistance{1.f, -1.f};
};

} // namespace engine::ui

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine::ui {

/// A copy of the graphic on its object drawn behind it, shifted by a few pixels.
class Shadow : public Behaviour {
public:
    /// Colour of the copy.
    Color effectColor{0, 0, 0, 0.5f};
    /// Shift in reference units (x right, y up).
    glm::vec2 effectDistance{1.f, -1.f};
};

} // namespace engine::ui

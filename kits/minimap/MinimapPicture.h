#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/platform/ImageDecoder.h"

namespace kits::minimap {

/// A top-down picture of the world's still parts, painted once on the processor from the scene's renderers
/// (each one's footprint in its colour, lower tops first so roofs cover the streets, higher ones a little
/// brighter), so the map shows the city without drawing it again every frame. Bodies (anything with a
/// rigid body above or on it) and renderers on `skipLayer` are left out: they move, and the map marks what
/// matters with its own dots.
class MinimapPicture {
public:
    /// The picture of the ground between `min` and `max` (x, z), `metresPerPixel` to a pixel; the top row
    /// is the highest z, the first column the lowest x. `background` fills what nothing covers.
    static std::shared_ptr<engine::Picture> paint(glm::vec2 min, glm::vec2 max, float metresPerPixel,
                                                  int skipLayer, glm::vec4 background);
    /// The area (x, z) the still renderers cover, leaving out any wider than `maxSpan` metres (open land
    /// round a city); false when there are none.
    static bool sceneArea(float maxSpan, int skipLayer, glm::vec2& min, glm::vec2& max);
};

} // namespace kits::minimap

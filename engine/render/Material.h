#pragma once
#include <glm/glm.hpp>

namespace engine {

/// How a surface looks: a plain colour, lit by the scene's light unless unlit.
struct Material {
    glm::vec4 color{1, 1, 1, 1}; ///< base colour (alpha below 1 draws blended)
    glm::vec3 emission{0, 0, 0}; ///< light the surface gives off by itself
    bool unlit = false;          ///< ignore lights and fog shading: draw the colour as is
    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace engine

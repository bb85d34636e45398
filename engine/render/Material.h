#pragma once
#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

/// How a surface looks: a base colour (optionally from a picture), lit by the scene's light unless unlit.
struct Material {
    glm::vec4 color{1, 1, 1, 1}; ///< base colour (alpha below 1 draws blended)
    glm::vec3 emission{0, 0, 0}; ///< light the surface gives off by itself
    bool unlit = false;          ///< ignore lights and fog shading: draw the colour as is
    float metallic = 0;      ///< 0 dielectric .. 1 metal: metals tint their highlights and reflect the sky
    float roughness = 0.8f;  ///< 0 mirror-smooth .. 1 matte: sharpness and strength of the highlight
    Texture texture;         ///< picture multiplied into the base colour, or none
    Texture emissionTexture; ///< picture multiplied into the emission, or none (emission then uniform)
    /// Greater than 0: the pictures repeat every this many metres over the object's scaled faces (façades,
    /// roads), whatever its size; 0: the mesh's own texture coordinates.
    float tiling = 0;
    bool castShadows = true; ///< whether the surface throws a shadow
    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace engine

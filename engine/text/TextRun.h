#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {

/// A stretch of text in one style.
struct TextRun {
    std::string text;            ///< UTF-8 text; '\n' breaks the line
    float size = 14;             ///< font size in canvas pixels
    glm::vec4 color{1, 1, 1, 1}; ///< RGBA colour
    bool bold = false;           ///< bold face
    bool italic = false;         ///< italic face
    std::string font;            ///< face file below the data folder; empty for the default face
};

} // namespace engine

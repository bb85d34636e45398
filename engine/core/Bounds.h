#pragma once
#include <glm/glm.hpp>

namespace engine {

/// World-space axis-aligned bounds.
struct Bounds {
    glm::vec3 center{0};  ///< centre point
    glm::vec3 extents{0}; ///< half size along each axis
    /// Lowest corner.
    glm::vec3 min() const { return center - extents; }
    /// Highest corner.
    glm::vec3 max() const { return center + extents; }
};

} // namespace engine

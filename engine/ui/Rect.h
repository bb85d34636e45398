#pragma once
#include <glm/glm.hpp>

namespace engine::ui {

/// An axis-aligned rectangle: lower-left corner and size, y up.
struct Rect {
    float x = 0;      ///< left edge
    float y = 0;      ///< bottom edge
    float width = 0;  ///< extent along x
    float height = 0; ///< extent along y

    /// Lower-left corner.
    glm::vec2 min() const { return {x, y}; }
    /// Upper-right corner.
    glm::vec2 max() const { return {x + width, y + height}; }
    /// Width and height.
    glm::vec2 size() const { return {width, height}; }
    /// Centre point.
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Whether a point lies inside (edges included).
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// The part shared with another rectangle (empty size when they do not meet).
    Rect intersect(const Rect& o) const {
        float x0 = glm::max(x, o.x), y0 = glm::max(y, o.y);
        float x1 = glm::min(x + width, o.x + o.width), y1 = glm::min(y + height, o.y + o.height);
        return {x0, y0, glm::max(0.f, x1 - x0), glm::max(0.f, y1 - y0)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine::ui

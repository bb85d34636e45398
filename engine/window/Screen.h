#pragma once
#include <glm/glm.hpp>

namespace engine {

/// The size of the screen the game draws to. Headless runs report the size they were asked for
/// (1280 x 720 unless set); the window keeps it current while it is resized.
class Screen {
public:
    /// Width in pixels.
    static int width();
    /// Height in pixels.
    static int height();
    /// Width and height in pixels.
    static glm::vec2 size() { return {float(width()), float(height())}; }
    /// Dots per inch (96 when unknown).
    static float dpi();
    /// Records the current size (the window backend and headless runs call this).
    static void setSize(int width, int height);
    /// Records the dots per inch.
    static void setDpi(float dpi);
};

} // namespace engine

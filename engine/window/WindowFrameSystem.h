#pragma once
#include "engine/core/World.h"

namespace engine {

class SdlWindow;
class RenderBackend;

/// Connects a world to the window: reads the window's events at the start of every frame, and draws
/// and shows the frame at its end. The window and the renderer outlive the world (a front-end switch
/// starts a new world in the same window).
class WindowFrameSystem : public WorldSystem {
public:
    /// A system drawing with `renderer` into `window`.
    WindowFrameSystem(SdlWindow& window, RenderBackend& renderer) : window_(window), renderer_(renderer) {}
    /// Reads the window's events (input, resizes, focus); a close request asks the game to quit.
    void poll() override;
    /// Draws every camera and the UI layer, then shows the frame.
    void render() override;

private:
    SdlWindow& window_;
    RenderBackend& renderer_;
};

} // namespace engine

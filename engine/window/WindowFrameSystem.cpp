#include "engine/window/WindowFrameSystem.h"

#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/window/SdlWindow.h"

namespace engine {

void WindowFrameSystem::poll() {
    window_.pumpEvents();
    // pointer presses of this frame hit the layout of the window's current size
    ui::Canvas::setScreenSize(glm::vec2(window_.drawableSize()));
}

void WindowFrameSystem::render() {
    renderer_.renderFrame(window_.drawableSize());
    window_.swap();
}

} // namespace engine

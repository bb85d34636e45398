#include "engine/window/WindowFrameSystem.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/window/SdlWindow.h"

namespace engine {

void WindowFrameSystem::poll() {
    window_.pumpEvents();
    // closing the window ends the game, also in the middle of a script's long wait
    if (window_.closeRequested()) Application::quit();
    // pointer presses of this frame hit the layout of the window's current size
    ui::Canvas::setScreenSize(glm::vec2(window_.drawableSize()));
}

void WindowFrameSystem::render() {
    renderer_.renderFrame(window_.drawableSize());
    window_.swap();
}

} // namespace engine

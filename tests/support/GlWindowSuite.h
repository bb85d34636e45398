#pragma once
// A test suite that shares one GL window and renderer of a given size among its tests: opening a GL
// context is the slow part. Without a display (and without SDL's off-screen driver) every test skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"
#include "engine/window/SdlWindow.h"

namespace engine::testing {

template <int Width, int Height>
struct GlWindowSuite : ::testing::Test {
    static inline std::unique_ptr<SdlWindow> window;
    static inline std::unique_ptr<GlRenderer> renderer;
    static inline std::string skipReason;

    static void SetUpTestSuite() {
        std::string why;
        // SDL's off-screen driver (Mesa without a display) draws just as well for tests
        if (!SdlWindow::displayAvailable(why, true)) {
            skipReason = "needs a display (run under xvfb-run): " + why;
            return;
        }
        WindowOptions o;
        o.width = Width;
        o.height = Height;
        o.vsync = false;
        o.highDpi = false;
        o.allowOffscreen = true;
        window = SdlWindow::open(o, why);
        if (!window) {
            skipReason = "no GL window: " + why;
            return;
        }
        renderer = std::make_unique<GlRenderer>(window->gles());
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }
};

} // namespace engine::testing

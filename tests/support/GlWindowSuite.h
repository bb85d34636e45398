#pragma once
// A test suite that shares one GL window and renderer of a given size among its tests: opening a GL
// context is the slow part. Without a display (and without SDL's off-screen driver) every test skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <cstdint>
#include <filesystem>

#include <glm/vec4.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/SdlWindow.h"
#include "tests/support/PinnedGlLibraries.h"

namespace engine::testing {

template <int Width, int Height> struct GlWindowSuite : ::testing::Test {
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
        pinGlLibraries();
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }

    /// Draws a frame of `size` and reads it back through a screenshot in `folder`.
    static Picture capture(glm::ivec2 size, const std::filesystem::path& folder) {
        renderer->renderFrame(size);
        std::string error;
        const auto file = folder / "frame.png";
        EXPECT_TRUE(renderer->screenshot(file, error)) << error;
        auto p = ImageDecoder::decodeFile(file);
        EXPECT_TRUE(p.has_value());
        return p ? *p : Picture{};
    }
    /// The RGBA pixel at x, y counted from the bottom-left, like the screen.
    static glm::ivec4 pixelAt(const Picture& p, int x, int y) {
        const std::uint8_t* px = p.pixel(x, p.height - 1 - y);
        return {px[0], px[1], px[2], px[3]};
    }
};

} // namespace engine::testing

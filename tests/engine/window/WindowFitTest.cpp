#include <gtest/gtest.h>

#include "engine/window/SdlWindow.h"

using engine::fitInto;

// A window asked for keeps its size where it fits and otherwise shrinks with its shape kept to 90% of the
// tighter side of the desktop, never below 64 points.
TEST(WindowFit, ShrinksWithItsShapeKeptOnlyWhenItDoesNotFit) {
    struct Case {
        glm::ivec2 wanted, usable, expected;
    };
    const Case cases[] = {
        {{1280, 720}, {1920, 1080}, {1280, 720}},   // fits
        {{2400, 1080}, {1280, 720}, {1152, 518}},   // a phone on its side, bounded by the width
        {{1080, 2400}, {1280, 720}, {292, 648}},    // upright, bounded by the height
        {{2400, 1080}, {2560, 1440}, {2304, 1037}}, // wider than 90% of the desktop
        {{2400, 1080}, {100, 100}, {90, 64}},       // a tiny desktop: not below 64
        {{2400, 1080}, {0, 0}, {2400, 1080}},       // no desktop size known
    };
    for (const auto& c : cases) {
        const glm::ivec2 got = fitInto(c.wanted, c.usable);
        EXPECT_EQ(got, c.expected) << c.wanted.x << "x" << c.wanted.y << " on " << c.usable.x << "x"
                                   << c.usable.y << " gave " << got.x << "x" << got.y;
    }
}

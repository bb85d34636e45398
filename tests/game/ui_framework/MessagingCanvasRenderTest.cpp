/*
 * Renders the messaging canvas prefab into a 640 by 360 window and judges the captured pixels. The
 * helpers turn a picture into the rows the panel covers and into a yes or no for heading colour,
 * and the test compares a frame from the middle of the slide with one at rest. Rows count upwards
 * from the bottom of the screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/SdlWindow.h"
#include "game/ui_framework/ZunMessagingCanvas.h"
#include "game/ui_framework/ZunMessagingSystem.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using namespace game;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

// Draws the messaging canvas for real (a display or SDL's off-screen driver is needed).
struct MessagingCanvasOnScreen : engine::testing::GlWindowSuite<640, 360> {
    TestWorld tw;
    TempDir tmp;
    glm::ivec2 size{640, 360};

    void SetUp() override {
        // The skip macro returns from SetUp, so without a renderer no camera is made and the test
        // body does not run.
        if (!renderer) GTEST_SKIP() << skipReason;
        auto* c = GameObject::create("Main Camera");
        c->transform()->setPosition({0, 0, -10});
        // panelRows treats exactly this black as empty, so another background colour would make
        // the whole column count as panel.
        c->addComponent<Camera>()->setBackgroundColor({0, 0, 0, 1});
    }
    Picture frame() { return capture(size, tmp.path()); }
    static glm::ivec3 at(const Picture& p, int x, int y) { return glm::ivec3(pixelAt(p, x, y)); }
    // highest and lowest rows of the centre column that are not background
    static glm::ivec2 panelRows(const Picture& p) {
        // Both stay -1 when the column is empty, which the test uses to tell that nothing is
        // drawn.
        int lo = -1, hi = -1;
        for (int y = 0; y < p.height; ++y)
            if (at(p, p.width / 2, y) != glm::ivec3(0)) {
                if (lo < 0) lo = y;
                hi = y;
            }
        return {lo, hi};
    }
    // whether some pixel of a row band is the gold of the headings
    static bool goldIn(const Picture& p, int y0, int y1) {
        for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
            for (int x = 0; x < p.width; ++x) {
                glm::ivec3 c = at(p, x, y);
                // The low limit on blue is what keeps white or grey pixels from passing as gold.
                if (c.r > 200 && c.g > 150 && c.b < 110) return true;
            }
        return false;
    }
};

TEST_F(MessagingCanvasOnScreen, AQuestionSlidesUpIntoTheMiddleWithItsHeading) {
    auto* root = instantiate(ZunMessagingCanvas::prefab());
    tw.frames(1);
    frame(); // the first painted frame tells the canvas the screen size
    EXPECT_EQ(panelRows(frame()).x, -1) << "nothing shows before a message";
    auto* sys = root->getComponent<ZunMessagingSystem>();
    sys->showPanel("OnScreenMessageCenterQ", nullptr, "NOT ENOUGH MONEY", "Get Some ?");
    // At 0.15 s the panel is partly in view and still moving; after 0.75 s in total it has to be
    // at rest.
    tw.advance(0.15, 0.05);
    glm::ivec2 sliding = panelRows(frame());
    tw.advance(0.6, 0.05);
    Picture shown = frame();
    glm::ivec2 rest = panelRows(shown);
    ASSERT_GE(sliding.x, 0);
    ASSERT_GE(rest.x, 0);
    EXPECT_LT(sliding.y, rest.y) << "on its way up from below";
    EXPECT_NEAR((rest.x + rest.y) / 2, size.y / 2, 3) << "at rest in the middle";
    // Searches the top third of the panel. For a panel on rows 120 to 240 that is rows 200 to 239,
    // the upper bound being exclusive.
    EXPECT_TRUE(goldIn(shown, rest.y - (rest.y - rest.x) / 3, rest.y))
        << "the heading is drawn in its upper part";
}

} // namespace

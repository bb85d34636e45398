/*
 * Checks where elements end up on the screen for given anchors, sizes, offsets and scale factors,
 * and how tagged text is split into styled runs. The layout tests build a canvas and its elements
 * with shared helpers and read world rectangles, which are in pixels, while sizes and offsets are
 * in canvas units. After a change to a size or to the screen, the new rectangle can be read
 * without running a frame. The rich text test needs no world.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace engine::ui;
using engine::testing::TestWorld;

namespace {

// x and y are the corner with the lowest coordinates, not the centre: an element of 100 x 50
// centred on (500, 250) is expected at (450, 225).
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct UiLayout : ::testing::Test {
    TestWorld tw;
};

TEST_F(UiLayout, AnchorsPlaceElementsInCanvasPixelsWithTheScaleFactor) {
    struct Case {
        glm::vec2 anchor, size, offset;
        float scale;
        Rect expected;
    };
    // screen 1000 x 500
    const Case cases[] = {
        {{0.5f, 0.5f}, {100, 50}, {0, 0}, 1, {450, 225, 100, 50}},
        {{0, 0}, {100, 50}, {50, 25}, 1, {0, 0, 100, 50}},
        {{1, 1}, {100, 50}, {-50, -25}, 1, {900, 450, 100, 50}},
        {{0.5f, 0.5f}, {100, 50}, {0, 0}, 2, {400, 200, 200, 100}},
        {{0, 0.5f}, {100, 50}, {50, 0}, 2, {0, 200, 200, 100}},
    };
    // In the last case the anchor lies at (0, 250) and the offset of 50 units is 100 pixels at
    // scale 2, so the centre is at (100, 250). The size doubles to 200 x 100, which puts the
    // corner at (0, 200).
    for (const auto& c : cases) {
        auto* canvas = uitest::makeCanvas("Canvas", {1000, 500}, c.scale);
        auto* e = uitest::makeElement(canvas->gameObject(), "e", c.anchor, c.size, c.offset);
        expectRect(rectTransformOf(e)->worldRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
        destroy(canvas->gameObject());
        tw.frames(1);
    }
}

TEST_F(UiLayout, StretchedElementsFollowTheirParentAndInsets) {
    auto* canvas = uitest::makeCanvas("Canvas", {1000, 500});
    auto* panel = uitest::makeElement(canvas->gameObject(), "panel", {0.5f, 0.5f}, {400, 200});
    auto* fill = uitest::makeElement(panel, "fill");
    // The insets are left, bottom, right and top. The panel covers 300 to 700 by 150 to 350, so
    // the width is 400 - 10 - 30 = 360 and the height 200 - 20 - 40 = 140.
    rectTransformOf(fill)->stretch(10, 20, 30, 40);
    expectRect(rectTransformOf(fill)->worldRect(), 310, 170, 360, 140);
    rectTransformOf(panel)->setSizeDelta({200, 100});
    // The insets stay the same while the panel shrinks around its centre, leaving 200 - 40 by 100
    // - 60.
    expectRect(rectTransformOf(fill)->worldRect(), 410, 220, 160, 40);
}

TEST_F(UiLayout, ResizingTheScreenKeepsCornerAnchoredElementsAtTheirCorner) {
    auto* canvas = uitest::makeCanvas("Canvas", {1000, 500});
    auto* e = uitest::makeElement(canvas->gameObject(), "corner", {1, 1}, {100, 100}, {-50, -50});
    Canvas::setScreenSize({640, 1136});
    // The anchor moves to (640, 1136); 50 for the offset and 50 for half the size come off on both
    // axes.
    expectRect(rectTransformOf(e)->worldRect(), 540, 1036, 100, 100);
    EXPECT_EQ(canvas->pixelRect(), (Rect{0, 0, 640, 1136}));
}

TEST_F(UiLayout, MovingTheTransformDirectlyUpdatesTheAnchoredPosition) {
    auto* canvas = uitest::makeCanvas("Canvas", {1000, 500}, 2);
    auto* e = uitest::makeElement(canvas->gameObject(), "e");
    e->transform()->setPosition({600, 250, 0}); // 100 pixels right of the centre = 50 units
    EXPECT_NEAR(rectTransformOf(e)->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(rectTransformOf(e)->anchoredPosition().y, 0, 1e-3f);
    // a later screen change keeps that offset from the anchor
    Canvas::setScreenSize({2000, 500});
    // The new centre is at 1000, and 50 units at scale 2 add 100 pixels.
    EXPECT_NEAR(e->transform()->position().x, 1100, 1e-3f);
}

TEST_F(UiLayout, ScaleWithScreenSizeBlendsWidthAndHeight) {
    // The width is twice the reference width and the height equals the reference height, so
    // matching one or the other gives 2 or 1.
    auto* canvas = uitest::makeCanvas("Canvas", {1600, 600});
    canvas->setScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({800, 600});
    canvas->setMatchWidthOrHeight(0);
    EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-4f);
    canvas->setMatchWidthOrHeight(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-4f);
    canvas->setMatchWidthOrHeight(0.5f);
    // Halfway between them the scale is the geometric mean of 2 and 1, about 1.41, and not the
    // plain average of 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.f), 1e-4f);
    // The canvas's own rectangle is in units, so its width is the screen's divided by the scale,
    // about 1131.
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1600 / std::sqrt(2.f), 1e-2f);
}

TEST(UiRichText, TagsBecomeStyledRunsAndAnythingElseStaysText) {
    const Color white{1, 1, 1, 1};
    // Size 10 and white apply where no tag says otherwise. A nested tag adds to the outer one, so
    // c is both bold and italic.
    auto runs = parseRichText("a<b>b<i>c</i></b><color=#ff0000>d</color><size=30>e</size>", 10, white);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold && !runs[1].italic);
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[3].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[4].size, 30);
    // The colour tag was closed before this run, so the colour is the base one again.
    EXPECT_EQ(runs[4].color, white);

    struct Case {
        const char* in;
        const char* plain;
    };
    // A tag with an unknown name or an unreadable value stays in the text together with its
    // closing tag, and so does a closing tag that nothing opened. A known tag that is never closed
    // is still taken out.
    const Case literal[] = {
        {"3 < 5 and 6 > 2", "3 < 5 and 6 > 2"},
        {"<color=nonsense>x</color>", "<color=nonsense>x</color>"},
        {"<size=big>x", "<size=big>x"},
        {"<u>x</u>", "<u>x</u>"},
        {"x</b>", "x</b>"},
        {"<color=red>x</color>", "x"},
        {"<b>unclosed", "unclosed"},
    };
    for (const auto& c : literal)
        EXPECT_EQ(plainText(parseRichText(c.in, 10, white)), c.plain) << c.in;
    // With the last argument false, tags are not read and the input comes back unchanged.
    EXPECT_EQ(plainText(parseRichText("<b>x</b>", 10, white, false)), "<b>x</b>");
}

} // namespace

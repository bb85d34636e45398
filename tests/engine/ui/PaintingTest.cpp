/*
 * Paints small canvases into a recording painter and compares the recorded calls with rectangles,
 * colours and text worked out by hand. The painting tests need no world frame between a change and
 * paint(); only the tap test steps one. The canvas scale is 2, so the 1000 x 500 pixel screen
 * measures 500 x 250 reference units, and sizes and offsets double on the way to pixels. Pixel y
 * grows upward, and a rectangle starts at its lower left corner.
 */
#include <gtest/gtest.h>

#include "engine/render/RecordingUiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace engine::ui;
using engine::testing::TestWorld;

namespace {

struct UiPainting : ::testing::Test {
    TestWorld tw;
    Canvas* canvas = uitest::makeCanvas("Canvas", {1000, 500}, 2);
    RecordingUiPainter painter;
    // Clearing first leaves just this pass in the painter, so a test can change something and
    // paint again. The size equals the screen size given to makeCanvas.
    void paint() {
        painter.clear();
        UiLayer::paint(painter, {1000, 500});
    }
};

TEST_F(UiPainting, TheOverlayLayerPaintsElementsInHierarchyOrderInPixels) {
    auto* back = uitest::makeImage(canvas->gameObject(), "back", {0.5f, 0.5f}, {100, 50});
    back->setColor({1, 0, 0, 1});
    auto* label = uitest::makeText(back->gameObject(), "label", "<b>Hi</b> there", {100, 50});
    label->setFontSize(10);
    label->setAlignment(TextAnchor::MiddleCenter);
    paint();
    auto quads = painter.quads();
    auto texts = painter.texts();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // 100 x 50 units become 200 x 100 pixels around the screen centre (500, 250), which puts the
    // corner at (400, 200).
    EXPECT_EQ(quads[0].rect, (PaintRect{400, 200, 200, 100}));
    EXPECT_EQ(quads[0].color, (glm::vec4{1, 0, 0, 1}));
    ASSERT_EQ(texts[0].runs.size(), 2u);
    EXPECT_TRUE(texts[0].runs[0].bold);
    EXPECT_EQ(texts[0].runs[0].size, 20); // reference size times the scale factor
    EXPECT_EQ(texts[0].hAlign, TextHAlign::Center);
    EXPECT_EQ(texts[0].vAlign, TextVAlign::Middle);
    EXPECT_EQ(painter.textStrings(), (std::vector<std::string>{"Hi there"}));
    // the image comes first, so the label is drawn on top of it
    EXPECT_TRUE(std::holds_alternative<QuadPaint>(painter.calls()[0]));
}

TEST_F(UiPainting, GroupOpacityMultipliesAndAnInvisibleGroupPaintsNothing) {
    auto* panel = uitest::makeElement(canvas->gameObject(), "panel");
    auto* group = panel->addComponent<CanvasGroup>();
    auto* img = uitest::makeImage(panel, "img");
    img->setColor({1, 1, 1, 0.5f});
    group->setAlpha(0.5f);
    paint();
    ASSERT_EQ(painter.quads().size(), 1u);
    // The image's own 0.5 times the group's 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(painter.quads()[0].color.a, 0.25f);
    group->setAlpha(0);
    paint();
    EXPECT_TRUE(painter.quads().empty());
}

TEST_F(UiPainting, FilledImagesShadowsOutlinesAndMasks) {
    auto* mask = uitest::makeElement(canvas->gameObject(), "mask", {0.5f, 0.5f}, {50, 50});
    mask->addComponent<RectMask>();
    auto* img = uitest::makeImage(mask, "img");
    img->setType(ImageType::Filled);
    img->setFillMethod(FillMethod::Vertical);
    img->setFillOrigin(1);
    img->setFillAmount(0.25f);
    auto* shadow = img->gameObject()->addComponent<Shadow>();
    shadow->effectDistance = {2, -2};
    img->gameObject()->addComponent<Outline>();
    paint();
    auto& calls = painter.calls();
    ASSERT_EQ(calls.size(), 8u); // clip, shadow, four outline copies, image, end of clip
    // The mask's 50 units become 100 pixels. The image inside is 200 pixels wide and keeps its
    // full rectangle below; the clip does the cutting, so it has to enclose the effects too.
    EXPECT_EQ(std::get<RecordingUiPainter::PushClip>(calls[0]).rect, (PaintRect{450, 200, 100, 100}));
    auto shadowQuad = std::get<QuadPaint>(calls[1]);
    // The distance (2, -2) doubles to (4, -4), which moves the image's corner from (400, 150) to
    // (404, 146), right and down.
    EXPECT_EQ(shadowQuad.rect, (PaintRect{404, 146, 200, 200}));
    EXPECT_FLOAT_EQ(shadowQuad.color.a, 0.5f);
    auto main = std::get<QuadPaint>(calls[6]);
    EXPECT_EQ(main.rect, (PaintRect{400, 150, 200, 200}));
    EXPECT_EQ(main.fillMethod, engine::FillMethod::Vertical);
    EXPECT_EQ(main.fillOrigin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(main.fillAmount, 0.25f);
    EXPECT_TRUE(std::holds_alternative<RecordingUiPainter::PopClip>(calls[7]));
}

TEST_F(UiPainting, HitsOutsideAMaskAreIgnored) {
    auto* mask = uitest::makeElement(canvas->gameObject(), "mask", {0.5f, 0.5f}, {50, 50});
    mask->addComponent<RectMask>();
    int clicks = 0;
    uitest::makeButton(mask, "b", &clicks, {0.5f, 0.5f}, {200, 200});
    // The mask covers x 450 to 550 and the button x 300 to 700, so both taps are on the button but
    // the one at x 420 misses the mask.
    UiSystem::queueTap({500, 250});
    UiSystem::queueTap({420, 250}); // on the button, outside the mask
    tw.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPainting, ARawImagePaintsThePartOfItsPictureItIsGiven) {
    auto picture = std::make_shared<Picture>();
    picture->width = picture->height = 2;
    picture->pixels.assign(16, 255);
    auto* go = uitest::makeElement(canvas->gameObject(), "banner", {0.5f, 0.5f}, {100, 50});
    auto* raw = go->addComponent<RawImage>();
    raw->setTexture(picture);
    raw->setUvRect({0.5f, 0, 0.5f, 1});
    raw->setColor({1, 1, 1, 0.5f});
    paint();
    ASSERT_EQ(painter.quads().size(), 1u);
    const QuadPaint q = painter.quads()[0];
    EXPECT_EQ(q.texture, picture);
    // The uv rectangle picks the right half of the picture without narrowing the element, which
    // still covers its full 200 x 100 pixels.
    EXPECT_EQ(q.uv, (PaintRect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(q.rect, (PaintRect{400, 200, 200, 100}));
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
}

} // namespace

// A bar's fill inset from its track covers nothing at an empty value: it paints nothing, not a mirrored
// sliver.
TEST_F(UiPainting, ABarsInsetFillPaintsNothingWhenEmpty) {
    auto* track = uitest::makeImage(canvas->gameObject(), "track", {0.5f, 0.5f}, {320, 26});
    auto* fill = uitest::makeImage(track->gameObject(), "fill");
    rectTransformOf(fill->gameObject())->stretch(3, 3, 3, 3);
    auto* slider = track->gameObject()->addComponent<Slider>();
    slider->setFillRect(rectTransformOf(fill->gameObject()));
    slider->setValue(0.5f);
    paint();
    EXPECT_EQ(painter.quads().size(), 2u);
    // The insets take 3 + 3 = 6 units off the width, so an empty span would come out at -6 units;
    // the check below expects no quad for it.
    slider->setValue(0);
    paint();
    ASSERT_EQ(painter.quads().size(), 1u) << "only the track";
    EXPECT_EQ(painter.quads()[0].rect.width, 640.f);
}

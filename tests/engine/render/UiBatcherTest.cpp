#include <gtest/gtest.h>

#include "engine/render/UiBatcher.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace engine::ui;
using engine::testing::TestWorld;

namespace {

Texture picture(int w, int h, std::uint8_t red) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->pixels.assign(std::size_t(w) * h * 4, 255);
    for (std::size_t i = 0; i < p->pixels.size(); i += 4)
        p->pixels[i] = red;
    return p;
}

struct UiBatching : ::testing::Test {
    TestWorld tw;
    Canvas* canvas = uitest::makeCanvas("HUD", {1280, 720}, 1);
    TtfFonts fonts;
    RecordingUiBatchSink sink;
    UiBatcher batcher{sink, fonts};

    void SetUp() override { ASSERT_TRUE(fonts.usable()) << "needs the DejaVu fonts"; }
    void paint() {
        sink.clear();
        batcher.begin({1280, 720});
        UiLayer::paint(batcher, {1280, 720});
        batcher.end();
    }
};

} // namespace

// A HUD of 60 widgets - panels, icons with their own small pictures, labels, buttons with captions, and a
// masked list - goes out in three calls: everything before the list, the list inside its clip, everything
// after it.
TEST_F(UiBatching, ASixtyWidgetCanvasTakesAHandfulOfCalls) {
    GameObject* root = canvas->gameObject();
    int widgets = 0;
    for (int i = 0; i < 10; ++i, ++widgets)
        uitest::makeImage(root, "panel " + std::to_string(i), {0.1f * float(i), 0.9f}, {100, 40})
            ->setColor({0, 0, 0, 0.5f});
    for (int i = 0; i < 10; ++i, ++widgets) {
        auto* icon = uitest::makeImage(root, "icon " + std::to_string(i), {0.1f * float(i), 0.8f}, {32, 32});
        auto sprite = std::make_shared<Sprite>();
        sprite->picture = picture(32, 32, std::uint8_t(i * 20));
        icon->setSprite(sprite);
    }
    for (int i = 0; i < 15; ++i, ++widgets)
        uitest::makeText(root, "label " + std::to_string(i), "Coins " + std::to_string(i * 100), {120, 30})
            ->setFontSize(18);
    auto* list = uitest::makeImage(root, "list", {0.5f, 0.5f}, {300, 200});
    list->gameObject()->addComponent<RectMask>();
    ++widgets;
    for (int i = 0; i < 7; ++i, widgets += 2) {
        uitest::makeImage(list->gameObject(), "row " + std::to_string(i), {0.5f, 1.f - 0.15f * float(i)},
                          {280, 28});
        uitest::makeText(list->gameObject(), "row text " + std::to_string(i), "Mission " + std::to_string(i),
                         {280, 28});
    }
    int clicks = 0;
    for (int i = 0; i < 5; ++i, widgets += 2) {
        auto* b = uitest::makeButton(root, "button " + std::to_string(i), &clicks, {0.2f * float(i), 0.1f},
                                     {140, 50});
        uitest::makeText(b->gameObject(), "caption", "PLAY " + std::to_string(i), {140, 50});
    }
    ASSERT_GE(widgets, 60);

    paint();
    EXPECT_GE(batcher.quads() + batcher.texts(), 60) << "every widget painted";
    ASSERT_EQ(sink.batches().size(), 3u);
    EXPECT_FALSE(sink.batches()[0].clip.has_value());
    ASSERT_TRUE(sink.batches()[1].clip.has_value());
    EXPECT_FALSE(sink.batches()[2].clip.has_value());
    for (const UiBatch& b : sink.batches())
        EXPECT_EQ(b.texture.atlasPage, 0) << "one atlas for quads, icons and text";
    EXPECT_EQ(batcher.drawCalls(), 3);

    // the next frame draws the same way, without sending the atlas again
    paint();
    EXPECT_EQ(sink.batches().size(), 3u);
    EXPECT_TRUE(sink.uploads().empty());
}

TEST_F(UiBatching, QuadsLandWhereTheyWerePaintedAndKeepTheirOrder) {
    QuadPaint a;
    a.rect = {10, 20, 100, 50};
    a.color = {1, 0, 0, 1};
    QuadPaint big = a;
    big.texture = picture(600, 600, 0); // too large for the atlas: a call of its own
    batcher.begin({1280, 720});
    batcher.drawQuad(a);
    batcher.drawQuad(big);
    batcher.drawQuad(a);
    batcher.end();
    ASSERT_EQ(sink.batches().size(), 3u);
    EXPECT_EQ(sink.batches()[1].texture.picture, big.texture);
    const auto& v = sink.batches()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, glm::vec2(10, 20));
    EXPECT_EQ(v[2].position, glm::vec2(110, 70));
    EXPECT_EQ(v[0].color, a.color);
}

// Many different strings fill the atlas; it starts again and every string is still drawn.
TEST_F(UiBatching, AFullAtlasStartsAgainWithoutLosingText) {
    TextPaint t;
    t.rect = {0, 0, 1200, 100};
    t.wrap = false;
    batcher.begin({1280, 720});
    int glyphQuads = 0;
    for (int i = 0; i < 1500; ++i) {
        t.runs = {TextRun{
            "A long line of score text number " + std::to_string(i), 40, {1, 1, 1, 1}, false, false, {}}};
        batcher.drawText(t);
    }
    batcher.end();
    for (const UiBatch& b : sink.batches())
        glyphQuads += int(b.vertices.size() / 6);
    EXPECT_EQ(glyphQuads, 1500);
    // each page holds about a hundred of these lines: a call per page's worth, not one per line
    EXPECT_GT(sink.batches().size(), 2u) << "the atlas was started again";
    EXPECT_LT(sink.batches().size(), 30u);
}

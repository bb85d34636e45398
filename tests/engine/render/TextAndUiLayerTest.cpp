/*
 * Works out by hand how runs of text break into lines and what size they take, then checks the
 * order in which the interface layer calls its paint callbacks. The layout tests pass runs to
 * layoutText with the approximate metrics, so expected sizes follow from character counts alone.
 * The layer test registers callbacks, paints into a recording painter and reads back the recorded
 * calls; it counts on the end of a TestWorld to drop the registrations.
 */
#include <gtest/gtest.h>

#include "engine/render/RecordingUiPainter.h"
#include "engine/render/UiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/TextLayout.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

TextRun run(std::string text, float size = 10) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    return r;
}

// Joins the segments of a line with nothing between them, so a line made of several runs compares
// as one string and an empty line gives an empty string.
std::vector<std::string> lineTexts(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) {
        std::string s;
        for (const auto& seg : l.segments)
            s += seg.text;
        out.push_back(s);
    }
    return out;
}

} // namespace

// With the estimate, a character of a 10 px run is 5 px wide and a line 12 px tall.
TEST(TextLayout, BreaksLinesAtSpacesAndNewlines) {
    ApproximateTextMetrics m;
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
        glm::vec2 size;
    };
    // A maxWidth of 0 sets no limit. At 40, "one two" is 7 x 5 = 35 wide and fits, but adding "
    // three" would make 65; the space at the break adds to neither line's width.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}, {65, 12}},
        {"one two three", 40, {"one two", "three"}, {35, 24}},
        {"one two three", 35, {"one two", "three"}, {35, 24}},    // exactly fits
        {"one two three", 10, {"one", "two", "three"}, {25, 36}}, // words wider than the box keep a line each
        {"a\nb", 0, {"a", "b"}, {5, 24}},
        {"a\n\nb", 0, {"a", "", "b"}, {5, 36}},
        {"", 0, {""}, {0, 12}},
        {"héllo", 0, {"héllo"}, {25, 12}}, // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.maxWidth));
        auto r = layoutText({run(c.text)}, c.maxWidth, 1, m);
        EXPECT_EQ(lineTexts(r), c.lines);
        EXPECT_EQ(r.size, c.size);
    }
}

TEST(TextLayout, RunsKeepTheirStylesAndTheTallestSetsTheLine) {
    ApproximateTextMetrics m;
    auto big = run("Big", 20);
    big.bold = true;
    auto r = layoutText({run("small "), big, run(" tail")}, 0, 1, m);
    ASSERT_EQ(r.lines.size(), 1u);
    const auto& segs = r.lines[0].segments;
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].text, "small ");
    EXPECT_EQ(segs[1].run, 1u);
    // "small " is six characters of 5 px, its trailing space included, so the next segment starts
    // at 30.
    EXPECT_FLOAT_EQ(segs[1].x, 30);
    EXPECT_FLOAT_EQ(segs[1].width, 30);
    EXPECT_FLOAT_EQ(r.lines[0].height, 24);
    EXPECT_FLOAT_EQ(r.size.x, 30 + 30 + 25);
    // line spacing scales the block's height
    EXPECT_FLOAT_EQ(layoutText({run("a\nb")}, 0, 1.5f, m).size.y, 36);
}

TEST(TextLayout, ApproximateSizeMatchesTheEstimateOfTheContract) {
    EXPECT_EQ(approximateTextSize({run("abcd", 20)}, 0), glm::vec2(40, 24));
    // "ab cd" would be 50 wide at 10 px a character, so it breaks into two lines of 20 x 24.
    EXPECT_EQ(approximateTextSize({run("ab cd", 20)}, 30), glm::vec2(20, 48));
    // No runs at all give no height, unlike one run with an empty string, which still makes a
    // line.
    EXPECT_EQ(approximateTextSize({}, 0), glm::vec2(0, 0));
    RecordingUiPainter p;
    EXPECT_EQ(p.measureText({run("abcd", 20)}, 0), glm::vec2(40, 24));
}

TEST(UiLayer, PaintsCallbacksInOrderAndToleratesChangesWhilePainting) {
    TestWorld tw;
    const std::size_t before = UiLayer::size(); // the world's own interface may paint too
    std::vector<int> order;
    // Declared before the callback that captures it by reference; the id is assigned when add
    // returns, well before painting reads it.
    int second = -1;
    UiLayer::add([&](UiPainter& p, glm::vec2 screen) {
        order.push_back(1);
        QuadPaint q;
        q.rect = {0, 0, screen.x, screen.y};
        p.drawQuad(q);
    });
    second = UiLayer::add([&](UiPainter&, glm::vec2) {
        order.push_back(2);
        UiLayer::remove(second); // removes itself
    });
    UiLayer::add([&](UiPainter& p, glm::vec2) {
        order.push_back(3);
        p.pushClip({1, 2, 3, 4});
        p.popClip();
    });
    RecordingUiPainter painter;
    UiLayer::paint(painter, {640, 480});
    UiLayer::paint(painter, {640, 480});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
    ASSERT_EQ(painter.quads().size(), 2u);
    EXPECT_EQ(painter.quads()[0].rect, (PaintRect{0, 0, 640, 480}));
    // Two rounds of one quad, one push and one pop make six; the removed callback never drew
    // anything.
    EXPECT_EQ(painter.calls().size(), 6u);
    EXPECT_TRUE(std::holds_alternative<RecordingUiPainter::PushClip>(painter.calls()[1]));
    EXPECT_EQ(UiLayer::size(), before + 2);
    tw.end();
    TestWorld fresh;
    UiLayer::paint(painter, {640, 480});
    EXPECT_EQ(order.size(), 5u); // callbacks of the old world are gone
}

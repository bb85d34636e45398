/*
 * Drives single message panels through showing and hiding on a 1000 x 500 canvas and checks where
 * they stand, how they scale and fade, and which tweens keep running. A test sets placements,
 * offsets and starting scale or alpha first, then runs one frame, in which the panel works out its
 * hidden and shown positions and switches itself off. From there showPanel and hidePanel start
 * one-second transitions, and run() moves time on until they land. Positions are panel centres in
 * screen pixels with y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "tests/game/ui_framework/PanelFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;

namespace {

struct PanelAnimator : ::testing::Test {
    TestWorld tw;
    // one frame of 0.1 s: transitions of 1 s take ten frames
    void run(double seconds) { tw.advance(seconds, 0.1); }
    // World position without z, so it compares directly with hiddenPosition() and shownPosition(),
    // which are in pixels too.
    glm::vec2 pos(ZUNUIAnimator* p) { return glm::vec2(p->transform()->position()); }
};

TEST_F(PanelAnimator, PlacementsPutThePanelJustOutsideAndJustInsideTheEdges) {
    using P = PlacementLocation;
    // Both points are panel centres: half the panel's size outside the edge when hidden, half
    // inside when shown. For Top that is 500 + 25 = 525 and 500 - 25 = 475; Middle has no edge to
    // leave by, so both points are the same.
    struct Case {
        P placement;
        glm::vec2 hidden, shown;
    };
    // screen 1000 x 500, panel 100 x 50
    const Case cases[] = {
        {P::Top, {500, 525}, {500, 475}},          {P::TopLeft, {50, 525}, {50, 475}},
        {P::TopRight, {950, 525}, {950, 475}},     {P::MiddleLeft, {-50, 250}, {50, 250}},
        {P::MiddleRight, {1050, 250}, {950, 250}}, {P::Middle, {500, 250}, {500, 250}},
        {P::Bottom, {500, -25}, {500, 25}},        {P::BottomLeft, {50, -25}, {50, 25}},
        {P::BottomRight, {950, -25}, {950, 25}},
    };
    auto* sys = paneltest::makeMessagingCanvas();
    for (const auto& c : cases) {
        auto* panel = paneltest::makePanel(sys->gameObject(), "p");
        // Must be set before the frame below, which turns the placements into positions.
        panel->initialPlacement = panel->finalPlacement = c.placement;
        tw.frames(1);
        EXPECT_EQ(panel->hiddenPosition(), c.hidden) << int(c.placement);
        EXPECT_EQ(panel->shownPosition(), c.shown) << int(c.placement);
        // The panel has already been moved to its hidden place and switched off, without any call
        // to hidePanel().
        EXPECT_EQ(pos(panel), c.hidden);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->messageState, ZUNMessageState::idle);
        destroy(panel->gameObject());
        tw.frames(1);
    }
}

TEST_F(PanelAnimator, TheCanvasScaleFactorTurnsUnitsIntoPixels) {
    auto* sys = paneltest::makeMessagingCanvas(2);
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = panel->finalPlacement = PlacementLocation::MiddleLeft;
    tw.frames(1);
    // 100 units at scale 2 are 200 pixels, so the hidden centre lies 200 / 2 = 100 pixels left of
    // the edge. The height of 250 is unchanged because the screen is still 500 pixels high.
    EXPECT_EQ(panel->imageRect.width, 200);
    EXPECT_EQ(panel->hiddenPosition(), glm::vec2(-100, 250));
    EXPECT_EQ(panel->shownPosition(), glm::vec2(100, 250));
    panel->showPanel();
    run(1.1);
    EXPECT_EQ(pos(panel), glm::vec2(100, 250));
}

TEST_F(PanelAnimator, NonePlacementsShowShiftedByTheOffsetsAndHideWhereThePanelWasPlaced) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    ui::rectTransformOf(panel->gameObject())->setAnchoredPosition({-200, -50}); // centre at (300, 200)
    // Offsets are given as fractions of the screen: 0.1 of 1000 and 0.2 of 500 both come to 100
    // pixels, which takes (300, 200) to (400, 300).
    panel->xOffset = 0.1f;
    panel->yOffset = 0.2f;
    tw.frames(1);
    EXPECT_EQ(panel->hiddenPosition(), glm::vec2(300, 200));
    EXPECT_EQ(panel->shownPosition(), glm::vec2(400, 300));
    // The first frame overwrites the field itself with pixels, so a fraction has to be written
    // before that frame.
    EXPECT_FLOAT_EQ(panel->xOffset, 100);
    panel->showPanel();
    run(1.1);
    EXPECT_EQ(pos(panel), glm::vec2(400, 300));
    panel->hidePanel();
    run(1.1);
    EXPECT_EQ(pos(panel), glm::vec2(300, 200));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(PanelAnimator, AMiddlePanelGrowsFromTheCentreAndFadesIn) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = panel->finalPlacement = PlacementLocation::Middle;
    panel->initialScale = 0;
    panel->startAlpha = 0;
    tw.frames(1);
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(0));
    EXPECT_EQ(panel->canvasGroup->alpha(), 0);
    bool arrived = false;
    panel->showPanel(ShowAnimationType::none, [&] { arrived = true; });
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->messageState, ZUNMessageState::animatingIn);
    // Halfway through the transition. Only a range is checked for the scale, so the easing curve
    // can change without breaking the test.
    run(0.5);
    EXPECT_EQ(pos(panel), glm::vec2(500, 250));
    float half = panel->transform()->localScale().x;
    EXPECT_GT(half, 0.1f);
    EXPECT_LT(half, 1.f);
    // 1.1 s in total, just past the one-second transition, so the callback and the exact end
    // values are due.
    run(0.6);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(panel->messageState, ZUNMessageState::showing);
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(1));
    EXPECT_EQ(panel->canvasGroup->alpha(), 1);
}

TEST_F(PanelAnimator, TransitionsFinishWhilePausedButAttentionAnimationsWait) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = PlacementLocation::Top;
    panel->finalPlacement = PlacementLocation::Middle;
    tw.frames(1);
    // Game time stops here, yet the panel still has to arrive: transitions run on unscaled time.
    tw.setTimeScale(0);
    panel->showPanel(ShowAnimationType::shake);
    run(1.1);
    EXPECT_EQ(panel->messageState, ZUNMessageState::showing);
    EXPECT_EQ(pos(panel), glm::vec2(500, 250));
    EXPECT_EQ(tween::activeTweenCount(), 1); // the rotation shake, waiting for game time
    // Two more seconds with game time stopped must leave the waiting shake at its starting angle.
    run(2);
    EXPECT_NEAR(panel->transform()->localEulerAngles().z, 0, 1e-4f);
    tw.setTimeScale(1);
    bool turned = false;
    for (int i = 0; i < 10; ++i) {
        run(0.1);
        float z = panel->transform()->localEulerAngles().z;
        // Angles may come back as 0 to 360, so 350 is read as -10 before it is held against the
        // limit of 20 degrees either way.
        if (z > 180) z -= 360;
        EXPECT_LE(std::abs(z), 20.f + 1e-3f);
        // Kept once set, since a shake swings through zero and a single sample could miss it.
        turned |= std::abs(z) > 1;
    }
    EXPECT_TRUE(turned);
    // hiding does not stop the attention animation
    panel->hidePanel();
    run(1.1);
    // The hide's own tweens are over after 1.1 s, so the one left is the shake.
    EXPECT_EQ(tween::activeTweenCount(), 1);
}

TEST_F(PanelAnimator, AShowOvertakingAHideKeepsThePanelUp) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = PlacementLocation::Bottom;
    panel->finalPlacement = PlacementLocation::Middle;
    tw.frames(1);
    panel->showPanel();
    run(1.1);
    int hidden = 0;
    panel->hidePanel([&] { ++hidden; });
    // Stops the hide halfway, so that the show has to take over a moving panel.
    run(0.5);
    panel->showPanel();
    // Long enough for both the 0.5 s the hide had left and the whole new show. A hide that was
    // still alive would have called back or switched the panel off by now.
    run(1.5);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->messageState, ZUNMessageState::showing);
    EXPECT_EQ(pos(panel), glm::vec2(500, 250));
}

TEST_F(PanelAnimator, AResizedScreenIsFollowedAtTheNextTransition) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = PlacementLocation::Top;
    panel->finalPlacement = PlacementLocation::TopRight;
    panel->yOffset = -0.1f;
    tw.frames(1);
    // Resized after the positions were worked out for 1000 x 500, with no frame in between, so
    // showPanel() itself has to work them out again.
    ui::Canvas::setScreenSize({800, 400});
    panel->showPanel();
    run(1.1);
    // The offset is taken from the new height too: -0.1 of 400 is -40, not the -50 of the old
    // screen.
    EXPECT_EQ(pos(panel), glm::vec2(750, 335)); // 800 - 50, 400 - 25 - 40
    panel->hidePanel();
    run(1.1);
    // Centred above the new top edge, 400 + 25; the offset shifts only the shown place.
    EXPECT_EQ(pos(panel), glm::vec2(400, 425));
}

TEST_F(PanelAnimator, APanelPlacedNoneKeepsItsPlaceInTheLayoutThroughAResize) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    auto* rt = ui::rectTransformOf(panel->gameObject());
    rt->place({1, 1}, {100, 50}, {-100, -50}); // 100 in from the top right corner: (900, 450)
    tw.frames(1);
    panel->showPanel();
    run(1.1);
    ASSERT_EQ(pos(panel), glm::vec2(900, 450));
    ui::Canvas::setScreenSize({800, 400});
    // One frame and no transition: a panel that is already up follows its anchors by itself, to
    // 800 - 100 and 400 - 50.
    tw.frames(1);
    EXPECT_EQ(pos(panel), glm::vec2(700, 350)) << "shown: where its anchors put it now";
    panel->hidePanel();
    run(1.1);
    EXPECT_EQ(pos(panel), glm::vec2(700, 350)) << "hidden where it was set up, not at its old pixels";
    panel->showPanel();
    run(1.1);
    EXPECT_EQ(pos(panel), glm::vec2(700, 350));
}

TEST_F(PanelAnimator, AttentionAnimationsShakeTheRightChannel) {
    struct Case {
        ShowAnimationType type;
        bool rotation, scale, position;
    };
    const Case cases[] = {
        {ShowAnimationType::shake, true, false, false},
        {ShowAnimationType::scale, false, true, false},
        {ShowAnimationType::position, false, false, true},
        {ShowAnimationType::none, false, false, false},
    };
    auto* sys = paneltest::makeMessagingCanvas();
    for (const auto& c : cases) {
        auto* panel = paneltest::makePanel(sys->gameObject(), "p");
        panel->finalPlacement = PlacementLocation::Middle;
        tw.frames(1);
        panel->showPanel(c.type);
        // Lets the transition finish first, so that its own changes are not counted as an
        // attention animation.
        run(1.05);
        bool rotated = false, scaled = false, moved = false;
        for (int i = 0; i < 20; ++i) {
            run(0.1);
            // glm::eulerAngles gives radians, unlike localEulerAngles() in the paused test, so
            // this threshold is about 0.06 degrees.
            rotated |= std::abs(glm::eulerAngles(panel->transform()->localRotation()).z) > 1e-3f;
            scaled |= glm::length(panel->transform()->localScale() - glm::vec3(1)) > 1e-3f;
            moved |= glm::length(pos(panel) - glm::vec2(500, 250)) > 1e-3f;
        }
        EXPECT_EQ(rotated, c.rotation) << int(c.type);
        EXPECT_EQ(scaled, c.scale) << int(c.type);
        EXPECT_EQ(moved, c.position) << int(c.type);
        destroy(panel->gameObject());
        tw.frames(1);
    }
}

TEST_F(PanelAnimator, TheTransitionMovesThePanelInWholePixels) {
    auto* sys = paneltest::makeMessagingCanvas();
    auto* panel = paneltest::makePanel(sys->gameObject(), "p");
    panel->initialPlacement = PlacementLocation::Top;
    panel->finalPlacement = PlacementLocation::Middle;
    tw.frames(1);
    panel->showPanel();
    // Nine steps of 0.1 s stop short of the arrival at 1 s, where y would be exactly 250 and the
    // strict lower bound would fail.
    for (int i = 0; i < 9; ++i) {
        run(0.1);
        glm::vec2 p = pos(panel);
        EXPECT_GT(p.y, 250) << i; // on its way down from above the screen
        EXPECT_LT(p.y, 525) << i;
        // A position equal to its rounded self has no fraction, which must hold on the way and not
        // just at the end.
        EXPECT_EQ(p, glm::round(p)) << i;
    }
}

} // namespace

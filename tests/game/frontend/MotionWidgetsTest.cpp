/*
 * Checks the moving menu widgets by stepping a test clock and reading their fill, scale or scroll
 * position at chosen moments, and checks that a compatibility switch reaches the touch controls.
 * The widgets start moving without a call from the test, so most of the work is advancing time. An
 * active tween count of one after a restart or a retune shows that the old motion was replaced and
 * not stacked under the new one.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "game/frontend/AutoScroller.h"
#include "game/frontend/ButtonFillTweener.h"
#include "game/frontend/Pulsator.h"
#include "game/frontend/UICompatibility.h"
#include "kits/touch/UiCompatibility.h"
#include "tests/engine/ui/UiFixtures.h"

using namespace engine;
using namespace game;
using engine::testing::TestWorld;

namespace {

struct MotionWidgets : ::testing::Test {
    TestWorld tw;
    ui::Canvas* canvas = uitest::makeCanvas();
    // Steps of 0.05 s put the moments checked on a frame boundary: 1.25 s is 25 steps and 2.5 s is
    // 50.
    void run(double seconds) { tw.advance(seconds, 0.05); }
};

TEST_F(MotionWidgets, AFillButtonSweepsAgainAndAgainAndRestartsFromEmptyWhenReEnabled) {
    auto* img = uitest::makeImage(canvas->gameObject(), "fill");
    img->setType(ui::ImageType::Filled);
    img->gameObject()->addComponent<ButtonFillTweener>();
    EXPECT_EQ(img->fillAmount(), 0);
    run(1.25);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-3f); // halfway through 2.5 s, InOutSine
    run(2.5);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-3f); // a loop later, the same place
    img->gameObject()->setActive(false);
    img->gameObject()->setActive(true);
    EXPECT_EQ(img->fillAmount(), 0);
    EXPECT_EQ(tween::activeTweenCount(), 1);
    // 0.6 s of a 2.5 s sweep is 24 percent of the way, counted from the restart and not from the
    // place reached before.
    run(0.6);
    EXPECT_NEAR(img->fillAmount(), tween::evaluate(tween::Ease::InOutSine, 0.6f / 2.5f), 1e-3f);
}

TEST_F(MotionWidgets, APulseGoesThereAndBackAndCanBeRetunedWithoutAJump) {
    auto* go = uitest::makeElement(canvas->gameObject(), "pulse");
    auto* p = go->addComponent<Pulsator>();
    run(1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 1e-3f);
    run(1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.f, 1e-3f);
    run(0.5);
    float before = go->transform()->localScale().x;
    // By now the scale is on its way up from 1 again, so a restart from 1 would show as a jump
    // down.
    p->pulseScale(1.5f, 0.3f);
    tw.frames(1, 0.05); // the new pulse begins where the old one was
    EXPECT_GT(go->transform()->localScale().x, before);
    EXPECT_LT(go->transform()->localScale().x, before + 0.05f);
    // Together with the frame above this makes 0.3 s, the length of one way, so the scale is at
    // its new peak.
    run(0.25);
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-2f);
    EXPECT_EQ(tween::activeTweenCount(), 1);
    p->stopPulsing();
    // Stopping keeps the current scale and does not return it to 1.
    float stopped = go->transform()->localScale().x;
    run(1);
    EXPECT_EQ(go->transform()->localScale().x, stopped);
    EXPECT_FALSE(p->isPulsing());
}

struct Drift : MotionWidgets {
    ui::ScrollRect* list = nullptr;
    AutoScroller* scroller = nullptr;
    Drift() {
        auto* view = uitest::makeImage(canvas->gameObject(), "view", {0.5f, 0.5f}, {200, 200});
        list = view->gameObject()->addComponent<ui::ScrollRect>();
        // Content 600 high in a view of 200 leaves 400 to scroll; without that excess a normalized
        // position would have nothing to move.
        auto* content = uitest::makeElement(view->gameObject(), "content", {0.5f, 1}, {200, 600});
        ui::rectTransformOf(content)->setPivot({0.5f, 1});
        ui::rectTransformOf(content)->setAnchoredPosition({0, 0});
        list->setContent(ui::rectTransformOf(content));
        scroller = view->gameObject()->addComponent<AutoScroller>();
        scroller->scrollRect = list;
        tw.frames(1);
    }
};

TEST_F(Drift, EveryChangeOfPositionRestartsTheDriftTowardsTheFarEnd) {
    EXPECT_FALSE(scroller->isDrifting());
    list->setVerticalNormalizedPosition(0.8f); // moved by the player, say
    tw.frames(1);
    EXPECT_TRUE(scroller->isDrifting());
    // At 95 s for the whole way, 5 s cover roughly 0.05, which leaves the list near 0.75 and
    // inside both bounds.
    run(5);
    float v = list->verticalNormalizedPosition();
    EXPECT_LT(v, 0.8f); // drifting down to 0
    EXPECT_GT(v, 0.7f); // slowly: 95 s for the whole way
    // The far end depends on the half: above the middle it is 0, below it is 1.
    list->setVerticalNormalizedPosition(0.2f);
    run(2);
    EXPECT_GT(list->verticalNormalizedPosition(), 0.2f); // now drifting up
}

TEST_F(Drift, AListRestingExactlyInTheMiddleDoesNotDrift) {
    list->setVerticalNormalizedPosition(0.5f);
    tw.frames(1);
    EXPECT_FALSE(scroller->isDrifting());
    run(2);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-6f);
}

TEST_F(MotionWidgets, TheCompatibilitySwitchReachesTheTouchControls) {
    auto* c = canvas->gameObject()->addComponent<UICompatibility>();
    EXPECT_FALSE(kits::touch::uiCompatibility());
    c->SetCompatibility(true);
    EXPECT_TRUE(kits::touch::uiCompatibility());
    // The setting is shared by the whole process, so the last call also puts it back for later
    // tests.
    c->SetCompatibility(false);
    EXPECT_FALSE(kits::touch::uiCompatibility());
}

} // namespace

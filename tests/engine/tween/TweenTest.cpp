/*
 * Starts tweens on positions, scales, fill amounts, opacities and shakes, advances a test world
 * and compares what was written to the target with values worked out by hand. The fixture supplies
 * the world and a new target object for each test. A tween is started by a free function, adjusted
 * through the handle that it returns, and moves only as frames run. Tests that need a finished
 * tween run a little past its duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::tween;
using engine::testing::TestWorld;

namespace {

struct Tweens : ::testing::Test {
    TestWorld tw;
    GameObject* go = GameObject::create("target");
    Transform* t = go->transform();
    // frames of 0.1 s make the arithmetic readable
    void run(double seconds) { tw.advance(seconds, 0.1); }
};

// Looks at each curve halfway and after its end. Over a distance of 10, OutQuad has covered 1 -
// 0.5 x 0.5 = 0.75 of the way at half time, hence 7.5, and InQuad 0.5 x 0.5 = 0.25, hence 2.5.
TEST_F(Tweens, EasesShapeTheWayToTheEndValue) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    const Case cases[] = {
        {Ease::Linear, 5}, {Ease::OutQuad, 7.5f}, {Ease::InOutSine, 5}, {Ease::InQuad, 2.5f}};
    for (const auto& c : cases) {
        t->setPosition({0, 0, 0});
        move(t, {10, 0, 0}, 1).setEase(c.ease);
        run(0.5);
        EXPECT_NEAR(t->position().x, c.atHalf, 1e-3f) << int(c.ease);
        // Together with the first half second this makes 1.1 s, one frame more than the duration,
        // so rounding in the summed frame times cannot leave the tween just short of its end.
        run(0.6);
        EXPECT_NEAR(t->position().x, 10, 1e-4f);
    }
    EXPECT_EQ(activeTweenCount(), 0);
    // Curves that overshoot or bounce on the way must still start at exactly 0 and arrive at 1, or
    // the target would jump at either end.
    for (Ease e : {Ease::InOutSine, Ease::OutBack, Ease::OutBounce, Ease::OutElastic, Ease::InOutCubic}) {
        EXPECT_NEAR(evaluate(e, 0), 0, 1e-5f);
        EXPECT_NEAR(evaluate(e, 1), 1, 1e-5f);
    }
}

TEST_F(Tweens, TheDefaultEaseIsOutQuad) {
    move(t, {10, 0, 0}, 1);
    run(0.5);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
}

TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    tw.setTimeScale(0);
    bool unscaledDone = false, scaledDone = false;
    scale(t, 2.f, 1).setUnscaled().onComplete([&] { unscaledDone = true; });
    auto* other = GameObject::create("other");
    move(other->transform(), {5, 0, 0}, 1).onComplete([&] { scaledDone = true; });
    run(1.2);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(t->localScale(), glm::vec3(2.f));
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(other->transform()->position().x, 0);
    // At time scale 2, 0.6 s of frames count as 1.2 s for the scaled tween, which has not moved so
    // far and needs 1.
    tw.setTimeScale(2);
    run(0.6);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
    auto* img = go->addComponent<ui::Image>();
    img->setFillAmount(0);
    // A loop count of -1 repeats without end, so this tween has to be killed by its handle. After
    // 1.25 s it is a quarter into its second play.
    auto restart = fill(img, 1, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
    run(1.25);
    EXPECT_NEAR(img->fillAmount(), 0.25f, 1e-3f);
    restart.kill();

    int completions = 0;
    t->setLocalScale(glm::vec3(1));
    // The loop count is in single plays, not round trips: the first goes from 1 to 2, the second
    // back to 1. onComplete is called once for the whole tween, not after each play.
    scale(t, 2.f, 1).setEase(Ease::Linear).setLoops(2, LoopType::Yoyo).onComplete([&] { ++completions; });
    run(1.5);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-3f); // halfway back
    run(1.0);
    EXPECT_NEAR(t->localScale().x, 1.f, 1e-4f); // two plays of a yoyo end where it began
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillStopsWithOrWithoutCompleting) {
    int completions = 0;
    auto a = move(t, {10, 0, 0}, 1).onComplete([&] { ++completions; });
    run(0.3);
    float where = t->position().x;
    // A plain kill leaves the target where the last frame put it and skips onComplete.
    a.kill();
    run(1);
    EXPECT_EQ(t->position().x, where);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.isActive());

    auto b = move(t, {20, 0, 0}, 1).onComplete([&] { ++completions; });
    // Killing with true writes the end value and calls onComplete at once, without waiting for a
    // frame.
    b.kill(true);
    EXPECT_EQ(t->position().x, 20);
    EXPECT_EQ(completions, 1);
    b.kill(true); // a second kill changes nothing
    EXPECT_EQ(completions, 1);

    move(t, {0, 0, 0}, 1);
    scale(t, 3.f, 1);
    // The two earlier tweens of this transform have ended and no longer count, which leaves the
    // move and the scale just started.
    EXPECT_EQ(killTweensOf(t), 2);
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    auto* group = go->addComponent<ui::CanvasGroup>();
    bool completed = false;
    auto h = fade(group, 0, 1).onComplete([&] { completed = true; });
    run(0.3);
    // The tween's target is the component, which goes away with its object. The 1.5 s that follow
    // would have been enough to complete the fade had the target lived.
    destroy(go);
    run(1.5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(activeTweenCount(), 0);
    h.setEase(Ease::Linear).kill(true); // handles of ended tweens are harmless
    EXPECT_FALSE(completed);
}

TEST_F(Tweens, ATweenMadeDuringAFrameMovesInThatFramesTweenStep) {
    // Starts a single tween from its first update; the flag keeps later updates from starting
    // another. Tweens are stepped after the updates of a frame, so the first 0.1 s already covers
    // a tenth of the way, 1 out of 10.
    struct Starter : Behaviour {
        void update() override {
            if (!started) move(transform(), {10, 0, 0}, 1).setEase(Ease::Linear);
            started = true;
        }
        bool started = false;
    };
    go->addComponent<Starter>();
    tw.frames(1, 0.1);
    EXPECT_NEAR(t->position().x, 1, 1e-4f);
    tw.frames(1, 0.1);
    EXPECT_NEAR(t->position().x, 2, 1e-4f);
}

TEST_F(Tweens, SnappingRoundsTheWrittenValues) {
    move(t, {10, 0, 0}, 1).setEase(Ease::Linear).setSnapping();
    run(0.25);
    EXPECT_EQ(t->position().x, 3); // 2.5 rounds away from zero
}

TEST_F(Tweens, ShakesStayWithinTheirStrengthAndComeBackToTheStart) {
    t->setLocalPosition({5, 5, 0});
    ShakeSettings s;
    s.duration = 1;
    s.strength = {2, 3, 0};
    s.vibrato = 10;
    s.randomness = 90;
    bool moved = false;
    shakePosition(t, s);
    // Nine frames stay inside the one-second shake. The strength is a limit per axis, so an axis
    // with strength 0 must not move at all.
    for (int i = 0; i < 9; ++i) {
        run(0.1);
        glm::vec3 off = t->localPosition() - glm::vec3(5, 5, 0);
        EXPECT_LE(std::abs(off.x), 2.f + 1e-4f);
        EXPECT_LE(std::abs(off.y), 3.f + 1e-4f);
        EXPECT_EQ(off.z, 0);
        // The limits alone would also hold for a shake that stands still, so at least one frame
        // has to show real movement.
        moved |= glm::length(off) > 0.1f;
    }
    EXPECT_TRUE(moved);
    run(0.2);
    EXPECT_EQ(t->localPosition(), glm::vec3(5, 5, 0));

    // a scaled shake does not advance while the game is paused
    tw.setTimeScale(0);
    s.strength = {0, 0, 20};
    shakeRotation(t, s);
    run(0.5);
    EXPECT_NEAR(t->localEulerAngles().z, 0, 1e-3f);
    // The position shake has ended by now; the one left is the rotation shake, which is waiting
    // and has not finished.
    EXPECT_EQ(activeTweenCount(), 1);
}

// Counts how often a shake changes direction and compares its size early and late. With a vibrato
// of 10 over one second there are ten jumps: nine lead to displaced points and the last returns to
// the start. Going through nine points on alternating sides takes eight turns.
TEST_F(Tweens, ShakeSettingsShapeTheJumps) {
    struct Case {
        const char* what;
        int vibrato;
        bool fadeOut;
        bool snapping;
        int reversals; // vibrato x duration jumps: the way out, the way back, and this many turns between
    };
    const Case cases[] = {
        {"ten a second, fading", 10, true, false, 8},
        {"four a second, steady", 4, false, false, 2},
        {"snapped to whole units", 10, false, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->setLocalPosition({5, 5, 0});
        ShakeSettings s;
        s.duration = 1;
        s.strength = glm::vec3(10.f);
        s.vibrato = c.vibrato;
        s.randomness = 0; // each jump goes straight back the other way
        s.fadeOut = c.fadeOut;
        s.snapping = c.snapping;
        shakePosition(t, s);
        std::vector<glm::vec3> offsets;
        for (int i = 0; i < 100; ++i) {
            tw.frames(1, 0.01);
            offsets.push_back(t->localPosition() - glm::vec3(5, 5, 0));
            if (c.snapping) {
                glm::vec3 p = t->localPosition();
                EXPECT_EQ(p, glm::round(p)) << i;
            }
        }
        // The hundred frames above add up to the full duration; one more makes sure that rounding
        // does not leave the shake unfinished.
        tw.frames(1, 0.01);
        EXPECT_EQ(t->localPosition(), glm::vec3(5, 5, 0)); // back at the start
        // the first jump's direction; every turn of the shake flips the sign along it
        glm::vec3 axis(0.f);
        // Takes the first offset longer than 1. Earlier ones can be zero, above all with snapping,
        // and a zero vector has no direction to normalize.
        for (const auto& o : offsets)
            if (glm::length(o) > 1.f) {
                axis = glm::normalize(o);
                break;
            }
        int reversals = 0;
        float lastSign = 0;
        float early = 0, late = 0;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            float along = glm::dot(offsets[i], axis);
            // Offsets within 0.5 of the start count as neither side. lastSign keeps the last clear
            // side through them, so going from plus through zero to minus counts as one turn.
            float sign = along > 0.5f ? 1.f : along < -0.5f ? -1.f : 0.f;
            if (sign != 0 && lastSign != 0 && sign != lastSign) ++reversals;
            if (sign != 0) lastSign = sign;
            float size = glm::length(offsets[i]);
            // Compares the largest offset of the first quarter with that of the last quarter.
            if (i < 25) early = std::max(early, size);
            if (i >= 75) late = std::max(late, size);
            // The bound is the length of the whole vector, about 17.3 for 10 on each axis. The
            // extra 1 leaves room for snapping, which can add up to 0.5 per axis, or about 0.87 in
            // length.
            EXPECT_LE(size, glm::length(s.strength) + 1.f);
        }
        EXPECT_EQ(reversals, c.reversals);
        EXPECT_GT(early, 5.f);
        if (c.fadeOut)
            EXPECT_LT(late, 0.5f * early); // the jumps shrink towards the end
        else
            EXPECT_GT(late, 0.8f * early); // the jumps keep their size
    }
}

TEST_F(Tweens, FadesChangeOnlyTheOpacityOfTextsAndImages) {
    auto* image = go->addComponent<ui::Image>();
    image->setColor({0.2f, 0.4f, 0.6f, 1});
    auto* label = GameObject::create("label")->addComponent<ui::Text>();
    label->setColor({1, 0.5f, 0, 0});
    fade(image, 0.25f, 1).setEase(Ease::Linear);
    fade(label, 1, 1).setEase(Ease::Linear);
    run(0.5);
    // Halfway from 1 to 0.25 is 0.625. The label starts fully transparent and goes the other way.
    EXPECT_NEAR(image->color().a, 0.625f, 1e-3f);
    EXPECT_NEAR(label->color().a, 0.5f, 1e-3f);
    run(0.6);
    // Compared exactly, so a fade that wrote red, green or blue back with even a small error would
    // fail here.
    EXPECT_EQ(image->color(), (ui::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(label->color(), (ui::Color{1, 0.5f, 0, 1}));
}

} // namespace

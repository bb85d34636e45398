#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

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
        run(0.6);
        EXPECT_NEAR(t->position().x, 10, 1e-4f);
    }
    EXPECT_EQ(activeTweenCount(), 0);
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
    tw.setTimeScale(2);
    run(0.6);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Tweens, LoopsRestartOrGoBackAndForth) {
    auto* img = go->addComponent<ui::Image>();
    img->setFillAmount(0);
    auto restart = fill(img, 1, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
    run(1.25);
    EXPECT_NEAR(img->fillAmount(), 0.25f, 1e-3f);
    restart.kill();

    int completions = 0;
    t->setLocalScale(glm::vec3(1));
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
    a.kill();
    run(1);
    EXPECT_EQ(t->position().x, where);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.isActive());

    auto b = move(t, {20, 0, 0}, 1).onComplete([&] { ++completions; });
    b.kill(true);
    EXPECT_EQ(t->position().x, 20);
    EXPECT_EQ(completions, 1);
    b.kill(true); // a second kill changes nothing
    EXPECT_EQ(completions, 1);

    move(t, {0, 0, 0}, 1);
    scale(t, 3.f, 1);
    EXPECT_EQ(killTweensOf(t), 2);
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    auto* group = go->addComponent<ui::CanvasGroup>();
    bool completed = false;
    auto h = fade(group, 0, 1).onComplete([&] { completed = true; });
    run(0.3);
    destroy(go);
    run(1.5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(activeTweenCount(), 0);
    h.setEase(Ease::Linear).kill(true); // handles of ended tweens are harmless
    EXPECT_FALSE(completed);
}

TEST_F(Tweens, ATweenMadeDuringAFrameMovesInThatFramesTweenStep) {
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
    for (int i = 0; i < 9; ++i) {
        run(0.1);
        glm::vec3 off = t->localPosition() - glm::vec3(5, 5, 0);
        EXPECT_LE(std::abs(off.x), 2.f + 1e-4f);
        EXPECT_LE(std::abs(off.y), 3.f + 1e-4f);
        EXPECT_EQ(off.z, 0);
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
    EXPECT_EQ(activeTweenCount(), 1);
}

} // namespace

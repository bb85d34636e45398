/*
 * Checks how a bystander reacts to being shot, touched by a baton or struck by a melee hit box,
 * and how a simple damageable prop is removed. The fixture builds one civilian with 20 health on a
 * ground plane, plus a sound manager whose two clips make deaths and surrenders countable. Each
 * test causes a contact or sends damage, advances the world clock and reads the flags, the
 * animation state and the clip counts. Giving up and being marked as surrendered are separate: the
 * mark comes 7 s after a death or a melee blow, and a baton alone does not bring it.
 */
#include <gtest/gtest.h>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/CivilianAiController.h"
#include "game/ai/RandomAIRAI.h"
#include "game/services/SoundManager.h"
#include "kits/shooter/ThirdPersonController.h"
#include "tests/game/ai/AiFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::CivilianAiController;

namespace {

// The scene shared by the civilian tests. The world is the first member, so it exists before SetUp
// creates objects in it and is destroyed with the fixture after each test.
struct CivilianTest : ::testing::Test {
    engine::testing::TestWorld tw;
    CivilianAiController* civilian = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        kits_test::ground();
        auto* soundObject = GameObject::create("SoundManager");
        auto* sounds = soundObject->addComponent<game::SoundManager>();
        // The clips carry the names that the two counters below look up, so renaming one here
        // would leave its count at zero.
        sounds->effects = soundObject->addComponent<AudioSource>();
        sounds->civilianDeath = std::make_shared<AudioClip>("civilianDeath", "civilianDeath.wav");
        sounds->surrender = std::make_shared<AudioClip>("surrender", "surrender.wav");
        auto* go = ai_test::standingBody("Civilian1", {0, 0, 0}, "Civilian");
        content::common::RigBodies::humanoid(go);
        go->addComponent<AudioSource>();
        civilian = go->addComponent<CivilianAiController>();
        // Set before the first frame, so that the civilian starts with it: 15 damage then leaves a
        // currentHealth of 5.
        civilian->health = 20;
        tw.frames(1);
        animator = go->getComponent<Animator>();
    }
    // Counts plays by clip name, so it rises by one for each cry however the death came about.
    int cries() { return tw.audio().timesPlayed("civilianDeath"); }
    int pleas() { return tw.audio().timesPlayed("surrender"); }
};

} // namespace

TEST_F(CivilianTest, DiesWhenShotDownAndEveryLaterHitKillsAgain) {
    civilian->gameObject()->sendMessage("TakeDamage", 15);
    EXPECT_EQ(civilian->currentHealth, 5);
    EXPECT_EQ(cries(), 0);
    // 5 - 10 = -5: the loss is not clamped at zero, which lets the later check tell an ignored hit
    // from a counted one.
    civilian->TakeDamage(10);
    EXPECT_TRUE(civilian->isDeadNow());
    EXPECT_EQ(cries(), 1);
    tw.advance(0.5);
    EXPECT_EQ(animator->currentStateName(), "dead");
    tw.advance(3.5);
    // Lands 0.5 + 3.5 = 4 s after the death. It schedules a second surrender mark for 11 s, while
    // the first stays due at 7 s.
    civilian->TakeDamage(1);
    EXPECT_EQ(cries(), 2) << "a hit on the body cries out again";
    EXPECT_EQ(civilian->currentHealth, -5) << "no further loss once at zero";
    // Now 7.1 s after the death, so the first mark is set and the one from the later hit is still
    // pending.
    tw.advance(3.1);
    EXPECT_TRUE(civilian->isSurrended) << "7 s after the death";
    EXPECT_TRUE(civilian->isInvoking("Surrendered")) << "the later hit scheduled its own";
    tw.advance(2.0);
    EXPECT_EQ(animator->currentStateName(), "dead") << "stays down";
}

TEST_F(CivilianTest, ABatonMakesItGiveUpWithoutBeingMarkedSurrendered) {
    // Sends a tagged baton in a straight line at a point 1 m up the body, at 6 m/s. From 2 m away
    // it has about 2 - 0.4 - 0.2 = 1.4 m to fly before it touches, so it hits well within a
    // second.
    auto throwBaton = [&](glm::vec3 from) {
        auto* baton = GameObject::create("Danda");
        baton->setTag("Danda");
        baton->transform()->setPosition(from);
        baton->addComponent<SphereCollider>()->setRadius(0.2f);
        auto* rb = baton->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setVelocity(glm::normalize(glm::vec3(0, 1, 0) - from) * 6.f);
    };
    throwBaton({0, 1, -2});
    tw.advance(1.0);
    EXPECT_TRUE(civilian->hasGivenUp());
    EXPECT_TRUE(animator->getBool("isSur"));
    EXPECT_EQ(pleas(), 1);
    throwBaton({2, 1, 0});
    // Longer than the 7 s after which a melee blow or a death would set the mark, so the flag
    // staying false means none was scheduled.
    tw.advance(8.0);
    EXPECT_EQ(pleas(), 1) << "gives up once";
    EXPECT_FALSE(civilian->isSurrended);
    EXPECT_EQ(animator->currentStateName(), "surrender");
    // a shot still kills it, and that marks it 7 s later
    civilian->TakeDamage(100);
    tw.advance(7.1);
    EXPECT_TRUE(civilian->isSurrended);
}

TEST_F(CivilianTest, AMeleeHitBoxMakesItGiveUpAndMarksItLater) {
    auto* robot = GameObject::create("Robot");
    robot->transform()->setPosition({0, 0, -3});
    robot->addComponent<kits::shooter::ThirdPersonController>();
    tw.frames(1);
    auto* fist = GameObject::create("meleeHitBox");
    fist->transform()->setParent(robot->transform(), false);
    // The robot stands at z = -3 and the box sits 3 m in front of it, which puts the box at (0, 1,
    // 0), inside the civilian's capsule. Contact needs no movement.
    fist->transform()->setLocalPosition({0, 1, 3});
    auto* box = fist->addComponent<SphereCollider>();
    box->setRadius(0.5f);
    box->setIsTrigger(true);
    tw.advance(0.2);
    EXPECT_TRUE(civilian->hasGivenUp());
    EXPECT_EQ(pleas(), 1);
    EXPECT_FALSE(civilian->isSurrended);
    // 0.2 + 7.0 = 7.2 s since the box appeared, just past the mark that a baton does not bring.
    tw.advance(7.0);
    EXPECT_TRUE(civilian->isSurrended);
}

TEST(RandomAIRAI, IsRemovedFiveSecondsAfterItsHealthRunsOut) {
    engine::testing::TestWorld tw;
    auto* go = GameObject::create("prop");
    auto* prop = go->addComponent<game::RandomAIRAI>();
    Ref<GameObject> handle(go);
    tw.frames(1);
    go->sendMessage("ApplyDamage", 6);
    // Waits longer than the 5 s removal delay, so a hit that leaves health above zero is shown to
    // schedule nothing.
    tw.advance(6.0);
    EXPECT_TRUE(handle) << "4 health left";
    // The second 6 takes the remaining 4 below zero and starts the delay. The object is still
    // there at 4.9 s and gone at 5.1 s.
    prop->ApplyDamage(6);
    tw.advance(4.9);
    EXPECT_TRUE(handle);
    tw.advance(0.2);
    EXPECT_FALSE(handle);
}

// The robot's baton is a trigger it carries: touching with it is the baton's surrender (not marked later),
// and a punch that spares passers-by leaves the civilian's health alone.
TEST_F(CivilianTest, TheRobotsBatonMakesItGiveUpAndItsPunchesLeaveItUnhurt) {
    auto* robot = GameObject::create("Robot");
    robot->transform()->setPosition({0, 0, -1.6f});
    auto* fighter = robot->addComponent<kits::shooter::ThirdPersonController>();
    // Decides for each struck object whether a punch does harm. False for the civilian tag here
    // spares the civilian both the damage and the surrender.
    fighter->meleeDamages = [](const GameObject& o) { return !o.compareTag("Civilian"); };
    tw.frames(1);
    fighter->controls.meleeWeak = true;
    tw.advance(1.0);
    EXPECT_EQ(civilian->currentHealth, 20) << "the punch reached it but did no harm";
    EXPECT_FALSE(civilian->hasGivenUp());

    auto* stick = GameObject::create("Danda");
    stick->setTag("Danda");
    stick->transform()->setParent(robot->transform(), false);
    // In the world this is (0.1, 1.1, -0.3), about 0.32 m from the body's axis and inside the 0.4
    // + 0.2 m at which the two touch.
    stick->transform()->setLocalPosition({0.1f, 1.1f, 1.3f});
    auto* touch = stick->addComponent<SphereCollider>();
    touch->setRadius(0.2f);
    touch->setIsTrigger(true);
    tw.advance(0.2);
    EXPECT_TRUE(civilian->hasGivenUp());
    EXPECT_TRUE(animator->getBool("isSur"));
    EXPECT_EQ(pleas(), 1);
    tw.advance(8.0);
    EXPECT_FALSE(civilian->isSurrended) << "a baton's touch, not a melee blow";
    EXPECT_EQ(animator->currentStateName(), "surrender");
}

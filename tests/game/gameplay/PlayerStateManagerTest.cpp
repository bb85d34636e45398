/*
 * Checks the changes between robot, bike and flying bike: which object is active, and that health,
 * place, heading and the minimap's target pass to the new form. Most tests build a Forms, let two
 * frames pass and then call the manager's transform methods directly. The change takes effect
 * inside the call, so many results are read without another frame; steps follow where physics, the
 * minimap camera or a timer has to move on. The last test needs no manager and times the effect
 * object alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/TransfomationParticleHandler.h"
#include "tests/game/gameplay/GameplayFixtures.h"

using namespace engine;
using game::PlayerState;
using gameplay_test::Forms;

namespace {

// The world is a fixture member, so it exists before a test builds its Forms and outlives them.
struct FormChangeTest : ::testing::Test {
    engine::testing::TestWorld tw;
};

// Degrees clockwise from +z seen from above, in the range -180 to 180: a forward of (0, 0, 1)
// gives 0 and (1, 0, 0) gives 90, matching the yaw given to setEulerAngles.
float heading(GameObject* o) {
    const glm::vec3 f = o->transform()->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

} // namespace

// The second choice serves both kinds of bike: index 2 picks bikes[2] and flyBikes[2].
TEST_F(FormChangeTest, TheMenuChoicesPickTheFormsAndPlayStartsOnTheRobot) {
    Forms forms(1, 2);
    tw.frames(2);
    EXPECT_TRUE(forms.robots[1]->activeSelf());
    EXPECT_FALSE(forms.robots[0]->activeSelf());
    EXPECT_EQ(forms.manager->currentPlayer.get(), forms.robots[1]);
    EXPECT_EQ(forms.manager->GetCurrentPlayer(), forms.robots[1]->transform());
    // Throughout these tests the argument is false when the change starts from the robot and true
    // when it starts from the flying bike.
    forms.manager->TransFormToBike(false);
    EXPECT_TRUE(forms.bikes[2]->activeSelf());
    forms.manager->TransformToFlyBike();
    EXPECT_TRUE(forms.flyBikes[2]->activeSelf());
    EXPECT_EQ(forms.manager->currentState(), PlayerState::FLYINGBIKE);
    for (int i : {0, 1})
        EXPECT_FALSE(forms.bikes[i]->activeSelf() || forms.flyBikes[i]->activeSelf());
}

// The maximum travels with the current health, although the robot keeps it in maxHealth and the
// bikes in startingHealth. The pair 80 / 120 is set on the robot alone, so finding it on the bikes
// proves the copy.
TEST_F(FormChangeTest, HealthIsCarriedAcrossEveryForm) {
    Forms forms;
    tw.frames(2);
    forms.robot()->currentHealth = 80;
    forms.robot()->maxHealth = 120;
    forms.manager->TransFormToBike(false);
    EXPECT_EQ(forms.bikeHealth()->currentHealth, 80.f);
    EXPECT_EQ(forms.bikeHealth()->startingHealth, 120.f);
    forms.manager->TransformToFlyBike();
    EXPECT_EQ(forms.flyHealth()->currentHealth, 80.f);
    EXPECT_EQ(forms.flyHealth()->startingHealth, 120.f);
    // The bike still holds 80 from the earlier change, so reading 70 there afterwards shows that
    // the health is copied again on the way back.
    forms.flyHealth()->currentHealth = 70; // hit while flying
    forms.manager->TransFormToBike(true);
    EXPECT_EQ(forms.bikeHealth()->currentHealth, 70.f);
    EXPECT_EQ(forms.bikeHealth()->startingHealth, 120.f);
    forms.manager->TransformToPlayer();
    EXPECT_EQ(forms.robot()->currentHealth, 70.f);
    EXPECT_EQ(forms.robot()->maxHealth, 120.f);
    EXPECT_EQ(forms.manager->currentState(), PlayerState::TPS);
}

TEST_F(FormChangeTest, PlaceAndHeadingAreKeptUprightAndNothingIsLaunched) {
    Forms forms;
    tw.frames(2);
    forms.manager->TransFormToBike(false);
    GameObject* bike = forms.bikes[0];
    bike->transform()->setPosition({12, 0, -5});
    bike->transform()->setEulerAngles({0, 90, 0});
    tw.frames(30);
    // Taken after 30 frames of settling, because physics may have moved the bike from where it was
    // put.
    const glm::vec3 where = bike->transform()->position();
    forms.manager->TransformToPlayer();
    GameObject* robot = forms.robots[0];
    EXPECT_NEAR(heading(robot), 90.f, 0.5f);
    // An up.y of 0.999 allows a tilt of about 2.5 degrees.
    EXPECT_GT(robot->transform()->up().y, 0.999f) << "upright as the robot was";
    EXPECT_NEAR(robot->transform()->position().x, where.x, 1e-3f);
    EXPECT_NEAR(robot->transform()->position().z, where.z, 1e-3f);
    float highest = robot->transform()->position().y;
    // The peak is tracked frame by frame, since a robot thrown up and landed again would look fine
    // at the end of the second.
    for (int i = 0; i < 60; ++i) {
        tw.frames(1);
        highest = std::max(highest, robot->transform()->position().y);
    }
    EXPECT_LT(highest, 0.15f) << "no launch into the air";
    EXPECT_NEAR(robot->transform()->position().y, 0.f, 0.05f) << "standing on the ground";

    // bike to flying bike and back: same place and heading
    forms.manager->TransFormToBike(false);
    forms.manager->TransformToFlyBike();
    EXPECT_NEAR(heading(forms.flyBikes[0]), 90.f, 0.5f);
    tw.frames(10);
    EXPECT_LT(forms.flyBikes[0]->transform()->position().y, 0.5f)
        << "a new flying bike hovers, it does not shoot up";
}

// Three different starting points, an empty robot, a bike at 5 and a flying bike with a maximum of
// 120, all end at 150. The maxima stay at 100 and 120, so current health may exceed them after a
// revive.
TEST_F(FormChangeTest, AReviveGivesEveryForm150EvenAboveItsMaximum) {
    Forms forms;
    tw.frames(2);
    forms.robot()->currentHealth = 0;
    forms.robot()->maxHealth = 100;
    forms.bikeHealth()->currentHealth = 5;
    forms.flyHealth()->startingHealth = 120;
    // One call has to reach all three forms, not only the robot that is currently played.
    forms.manager->UpdateHealth();
    EXPECT_EQ(forms.robot()->currentHealth, 150.f);
    EXPECT_EQ(forms.bikeHealth()->currentHealth, 150.f);
    EXPECT_EQ(forms.flyHealth()->currentHealth, 150.f);
    EXPECT_EQ(forms.robot()->maxHealth, 100.f) << "maxima are left alone";
    EXPECT_EQ(forms.flyHealth()->startingHealth, 120.f);
    EXPECT_FALSE(forms.robot()->isDead) << "the revived robot can move again";
}

// Two sequences are pending, one on the current form and one on a form not in play. The revive
// comes at 1 s and the check at 4 s, well after both would have reported.
TEST_F(FormChangeTest, AReviveCallsOffEveryDeathSequenceStillPending) {
    Forms forms;
    tw.frames(2);
    forms.robot()->gameObject()->sendMessage("TakeDamage", 100);
    forms.bikeHealth()->TakeDamage(200); // a form shot down just before the change
    tw.advance(1.0);
    forms.manager->UpdateHealth();
    tw.advance(3.0);
    EXPECT_EQ(gameplay_test::countLines(tw, "OnPlayerKilled"), 0) << "1 s after a paid revive play goes on";
    EXPECT_EQ(forms.bikeHealth()->currentHealth, 150.f);
}

TEST_F(FormChangeTest, TheMinimapFollowsTheVisibleForm) {
    Forms forms;
    tw.frames(2);
    EXPECT_EQ(forms.map->targetObject(), forms.robots[0]);
    forms.manager->TransFormToBike(false);
    EXPECT_EQ(forms.map->targetObject(), forms.bikes[0]);
    forms.manager->TransformToFlyBike();
    EXPECT_EQ(forms.map->targetObject(), forms.flyBikes[0]);
    forms.flyBikes[0]->transform()->setPosition({30, 20, 40});
    // The target changes within the transform call, but the camera needs a frame to move over it.
    tw.frames(1);
    const glm::vec3 cam = forms.map->transform()->position();
    EXPECT_NEAR(cam.x, 30.f, 0.5f);
    EXPECT_NEAR(cam.z, 40.f, 0.5f);
    forms.manager->TransFormToBike(true);
    EXPECT_EQ(forms.map->targetObject(), forms.bikes[0]);
    forms.manager->TransformToPlayer();
    EXPECT_EQ(forms.map->targetObject(), forms.robots[0]);
}

// Forms has three bikes, so 7 is out of range for bikes and flying bikes alike and both stay null,
// while the valid robot choice is still honoured.
TEST_F(FormChangeTest, AMissingFormIsLeftUnsetWithoutAMessage) {
    Forms forms(1, 7); // no bike 7
    tw.frames(2);
    EXPECT_FALSE(forms.manager->bike);
    EXPECT_FALSE(forms.manager->flyBike);
    EXPECT_TRUE(forms.manager->robot);
    for (const auto& l : tw.log().lines())
        EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(FormChangeTest, TheTransformationEffectHidesAfterTwoSecondsButNotWhilePaused) {
    auto* fx = GameObject::create("TransformationEffect");
    // Switched off while the handler is added, so that the timed showing begins with the
    // setActive(true) below.
    fx->setActive(false);
    fx->addComponent<game::TransfomationParticleHandler>();
    fx->setActive(true);
    tw.advance(1.9);
    EXPECT_TRUE(fx->activeSelf());
    tw.advance(0.2);
    EXPECT_FALSE(fx->activeSelf());

    // A second showing gets its full two seconds again. The 5 s at time scale 0 do not count, so
    // the effect hides after 1.0 + 1.1 = 2.1 s of game time.
    fx->setActive(true);
    tw.advance(1.0);
    tw.setTimeScale(0);
    tw.advance(5.0);
    EXPECT_TRUE(fx->activeSelf()) << "game time stands still";
    tw.setTimeScale(1);
    tw.advance(1.1);
    EXPECT_FALSE(fx->activeSelf());
}

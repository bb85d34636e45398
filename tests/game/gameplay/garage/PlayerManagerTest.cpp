/*
 * Exercises the change between robot and car: which objects and cameras are on, how health, place
 * and heading pass from one form to the other, and what is reported about the time spent in each.
 * GarageForms builds both forms with the manager, its argument choosing between a first play (0,
 * robot) and a later one (1, car). A frame is stepped after building so the manager can set up the
 * starting form before a test reads or changes it. The last test is a plain table for the angle
 * clamp and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ZunAnalyticsManager.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;
using game::PlayerManager;
using garageplay_test::GarageForms;
using Player = game::PlayerManager::Player;

namespace {

struct PlayerManagerTest : ::testing::Test {
    // A fixture member, so the world exists before the forms a test body builds and outlives them.
    engine::testing::TestWorld tw;
};

float compassHeading(GameObject* o) {
    const glm::vec3 f = o->transform()->forward();
    // atan2 with x first gives 0 for +z and 90 for +x, in -180 to 180. Adding 360 and taking the
    // remainder moves it to 0 to 360: facing -x gives -90, then 270.
    return std::fmod(glm::degrees(std::atan2(f.x, f.z)) + 360.f, 360.f);
}

// The marker follows the active form by being its child with no offset, so anything that tracks
// the marker needs no knowledge of which form is in play.
void expectRiding(const GarageForms& f, GameObject* form) {
    EXPECT_EQ(f.marker->transform()->parent(), form->transform());
    EXPECT_EQ(f.marker->transform()->localPosition(), glm::vec3(0.f));
}

TEST_F(PlayerManagerTest, FirstPlayStartsAsTheRobotWith200AndLaterPlaysInTheChosenCar) {
    {
        GarageForms f(0);
        tw.frames(1);
        EXPECT_EQ(f.manager->playerState, Player::robot);
        EXPECT_TRUE(f.robot->activeSelf());
        EXPECT_EQ(f.character()->currentHealth, 200.f);
        EXPECT_TRUE(f.robotStuff->activeSelf() && f.robotCam->activeSelf());
        EXPECT_FALSE(f.carStuff->activeSelf());
        EXPECT_EQ(f.manager->currentPlayer.get(), f.robot->transform());
        expectRiding(f, f.robot);
    }
    // The inner block has ended the first set of forms before the world restarts, so nothing from
    // the first play is used in the second.
    tw.restart();
    GarageForms f(1);
    tw.frames(1);
    EXPECT_EQ(f.manager->playerState, Player::car);
    EXPECT_EQ(f.car(), f.cars[1]) << "the chosen car";
    EXPECT_TRUE(f.cars[1]->activeSelf());
    EXPECT_FALSE(f.cars[0]->activeSelf());
    EXPECT_FALSE(f.robot->activeSelf());
    EXPECT_TRUE(f.carStuff->activeSelf() && f.carCam->activeSelf());
    EXPECT_EQ(f.carCam->getComponent<kits::vehicles::ChaseCamera>()->target.get(), f.cars[1]->transform());
    expectRiding(f, f.cars[1]);
}

TEST_F(PlayerManagerTest, HealthIsHandedOnAsEachVariantSays) {
    GarageForms f(1);
    tw.frames(2);
    // with the clip: the robot takes the car's health, the car keeps its own
    f.carHealth()->health.currentHealth = 60;
    // Car at 60, so the robot starts at 60. Raising the robot to 90 and changing back leaves the
    // car at 60, which shows that this route copies health one way only.
    f.manager->TransformToRobot();
    EXPECT_EQ(f.character()->currentHealth, 60.f);
    f.character()->currentHealth = 90;
    f.manager->TransformToCar();
    EXPECT_EQ(f.carHealth()->health.currentHealth, 60);
    EXPECT_EQ(f.manager->playerState, Player::car);
    // without the clip the car takes the robot's health as well
    f.manager->TransformToRobotWoVideo();
    EXPECT_EQ(f.character()->currentHealth, 60.f);
    f.character()->currentHealth = 90;
    // Here the copy goes both ways: the robot took 60 from the car, was raised to 90, and the car
    // ends at 90.
    f.manager->TransformToCarWoVideo();
    EXPECT_EQ(f.carHealth()->health.currentHealth, 90);
    EXPECT_TRUE(f.car()->activeSelf());
    EXPECT_FALSE(f.robot->activeSelf());
    expectRiding(f, f.car());
    EXPECT_TRUE(tw.log().contains("Transformation video Car.mp4"));
    EXPECT_TRUE(tw.log().contains("Transformation video Robot.mp4"));
}

TEST_F(PlayerManagerTest, TheNewFormTakesThePlaceAndHeadingAndKeepsItsOwnPitchAndRoll) {
    GarageForms f(0);
    tw.frames(1);
    f.robot->transform()->setPosition({20, 0, -7});
    f.robot->transform()->setEulerAngles({0, 270, 0});
    // The car's heading of 10 must be replaced by the robot's 270, while its pitch of 4 and roll
    // of -3 survive.
    f.car()->transform()->setEulerAngles({4, 10, -3}); // the car's own pitch and roll
    f.manager->TransformPlayerwithoutVideo();
    ASSERT_EQ(f.manager->playerState, Player::car);
    EXPECT_NEAR(compassHeading(f.car()), 270.f, 0.5f);
    const glm::vec3 e = f.car()->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 4.f, 0.5f);
    // Euler angles may come back as 357 instead of -3; the remainder by 360 brings both to -3.
    EXPECT_NEAR(std::remainder(e.z, 360.f), -3.f, 0.5f);
    EXPECT_NEAR(glm::length(f.car()->transform()->position() - glm::vec3(20, 0, -7)), 0.f, 1e-3f);
}

TEST_F(PlayerManagerTest, TwoPressesOfTheButtonReportTheRealTimeSpentInEachForm) {
    auto* analytics = GameObject::create("ZunAnalyticsManager")->addComponent<game::ZunAnalyticsManager>();
    std::vector<std::pair<std::string, std::string>> seen;
    analytics->setObserver([&](const game::AnalyticsEvent& e) { seen.emplace_back(e.operation, e.value); });
    GarageForms f(0);
    tw.frames(1);
    tw.setTimeScale(0.5f); // the report counts real time, not game time
    // Ten seconds at half scale are only five of game time, so an expected report of 10 tells the
    // two clocks apart.
    tw.advance(10.0);
    f.manager->TransforPlayer();
    EXPECT_EQ(f.manager->playerState, Player::car);
    EXPECT_TRUE(f.carCam->activeSelf());
    tw.advance(4.0);
    // Each press reports the form being left, so the second one reports the four seconds in the
    // car and not the total of fourteen.
    f.manager->TransforPlayer();
    EXPECT_EQ(f.manager->playerState, Player::robot);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "reportTimeAsRobot");
    EXPECT_NEAR(std::stof(seen[0].second), 10.f, 0.1f);
    EXPECT_EQ(seen[1].first, "reportTimeAsPlane");
    EXPECT_NEAR(std::stof(seen[1].second), 4.f, 0.1f);
}

TEST_F(PlayerManagerTest, TheMenuCameraRoundTripBringsBackTheCarsCameraAndControls) {
    GarageForms f(1);
    auto* menuCam = GameObject::create("ingameUICamera")->addComponent<engine::Camera>();
    menuCam->gameObject()->setActive(false);
    f.manager->ingameUICamera = menuCam;
    tw.frames(1);
    f.manager->switchCamera(true);
    EXPECT_TRUE(menuCam->gameObject()->activeSelf());
    EXPECT_FALSE(f.carCam->activeSelf());
    EXPECT_FALSE(f.robotCam->activeSelf());
    // Switched off by hand so that the return from the menu camera has to turn the controls on
    // itself, rather than merely leave them alone.
    f.carStuff->setActive(false);
    f.manager->switchCamera(false);
    EXPECT_FALSE(menuCam->gameObject()->activeSelf());
    EXPECT_TRUE(f.carCam->activeSelf());
    EXPECT_TRUE(f.carStuff->activeSelf());
    EXPECT_FALSE(f.robotCam->activeSelf());
}

TEST(ClampAngleTest, AnglesComeBackInsideTheirRangeRoundTheCircle) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {30, -60, 60, 30},    // inside
        {350, -60, 60, -10},  // a turn round: -10
        {200, -60, 60, -60},  // -160 after the turn, nearer -60 than 60
        {100, -60, 60, 60},   // -260 after the turn: 100 lies 40 from 60, 160 from -60
        {-100, -60, 60, -60}, // -460: nearer -60
        {10, 20, 80, 20},     // 370 after the turn, nearer 20
        {-300, 20, 80, 60},   // 60 after the turn
        {90, 20, 80, 80},     // 450: nearer 80
        {-10, -90, 0, -10},   // max not above 0: only the clamp
        {5, -90, 0, 0},
    };
    // Outside the range the nearer limit is judged round the circle, not along the number line: 90
    // lies 10 from 80 and 70 from 20, so it becomes 80 even though the turn made it 450.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerManager::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

} // namespace

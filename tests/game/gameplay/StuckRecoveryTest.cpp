#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/FreePlacement.h"
#include "game/gameplay/StuckRecovery.h"
#include "tests/game/gameplay/GameplayFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::StuckRecovery;

namespace {

// Flat ground 400 m across, a north-south road along x = 0 and an east-west one along z = 60, the play area
// 300 m across, and one car-sized body watched.
struct StuckRecoveryTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* bike = nullptr;
    StuckRecovery* rule = nullptr;
    int told = 0;
    void SetUp() override {
        kits_test::ground();
        bike = GameObject::create("car");
        bike->addComponent<BoxCollider>()->setSize({2.f, 1.4f, 4.5f});
        bike->addComponent<Rigidbody>()->setMass(1200.f);
        rule = GameObject::create("rule")->addComponent<StuckRecovery>();
        rule->bodies = {bike};
        rule->roads = {{{0, 0, -100}, {0, 0, 100}}, {{-100, 0, 60}, {100, 0, 60}}};
        rule->areaMin = {-150, -150};
        rule->areaMax = {150, 150};
        rule->onRecovered = [this](const std::string&) { ++told; };
    }
    void put(glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
        bike->transform()->setPosition(at);
        bike->transform()->setEulerAngles(euler);
        Physics::syncTransforms();
    }
};

} // namespace

// Each way of leaving play, held for less than its time, is left alone; held longer, the body is back on
// the nearest road.
TEST_F(StuckRecoveryTest, EachTroubleHeldLongEnoughPutsTheBodyBackOnTheRoad) {
    struct Case {
        const char* name;
        glm::vec3 at, euler;
        StuckRecovery::Trouble trouble;
        double tooSoon, late;
        glm::vec3 road; // the nearest road point
    };
    const Case cases[] = {
        {"fell off the edge",
         {260, 0.5f, 20},
         {0, 0, 0},
         StuckRecovery::Trouble::OutOfArea,
         0.3,
         3.5,
         {100, 0, 60}},
        {"upside down",
         {12, 0.6f, -30},
         {0, 0, 180},
         StuckRecovery::Trouble::UpsideDown,
         2.0,
         3.6,
         {0, 0, -30}},
        {"outside the area",
         {20, 0.6f, 170},
         {0, 0, 0},
         StuckRecovery::Trouble::OutOfArea,
         2.0,
         3.6,
         {0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told = 0;
        put(c.at, c.euler);
        tw.frames(1);
        EXPECT_EQ(rule->troubleOf(bike), c.trouble);
        tw.advance(c.tooSoon);
        EXPECT_EQ(told, 0);
        tw.advance(c.late - c.tooSoon);
        EXPECT_EQ(told, 1);
        const glm::vec3 p = bike->transform()->position();
        EXPECT_NEAR(p.x, c.road.x, 1.5f);
        EXPECT_NEAR(p.z, c.road.z, 1.5f);
        EXPECT_GT(p.y, -0.3f);
        EXPECT_EQ(rule->troubleOf(bike), StuckRecovery::Trouble::None);
    }
}

// Falling with no ground below ends a second after the body drops under the lowest height: never an
// endless fall.
TEST_F(StuckRecoveryTest, AFallBelowTheWorldEndsOnTheRoad) {
    rule->areaMin = {-1000, -1000};
    rule->areaMax = {1000, 1000};
    put({-30, 0.5f, 230}); // past the ground's edge, heading north
    tw.advance(4.0);
    EXPECT_EQ(told, 1);
    const glm::vec3 p = bike->transform()->position();
    EXPECT_NEAR(p.x, 0.f, 1.5f);
    EXPECT_NEAR(p.z, 100.f, 1.5f) << "the nearest end of the road";
    EXPECT_GT(p.y, -0.3f);
    EXPECT_GT(bike->transform()->forward().z, 0.95f) << "along the road, still heading north";
}

// A form that is not shown is not watched, and its time starts again when it shows.
TEST_F(StuckRecoveryTest, AHiddenFormIsLeftAlone) {
    put({12, 0.6f, -30}, {0, 0, 180});
    bike->setActive(false);
    tw.advance(5.0);
    EXPECT_EQ(told, 0);
    bike->setActive(true);
    tw.advance(1.0);
    EXPECT_EQ(told, 0);
}

// The road's heading follows the body's own: a body heading south on a north-south road is put back facing
// south, and a place taken by a parked car is passed over for the nearest free one.
TEST_F(StuckRecoveryTest, TheBodyKeepsItsWayAndMissesWhatStandsOnTheRoad) {
    kits_test::staticBox("parkedCar", {0, 1, -30}, {2, 2, 4.5f});
    put({12, 0.6f, -30}, {0, 180, 180});
    tw.advance(3.5);
    ASSERT_EQ(told, 1);
    EXPECT_LT(bike->transform()->forward().z, -0.95f);
    const glm::vec3 p = bike->transform()->position();
    EXPECT_TRUE(std::abs(p.x) > 1.9f || std::abs(p.z + 30.f) > 3.4f)
        << "clear of the parked car " << p.x << " " << p.y << " " << p.z;
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(0, -30)), 5.f);
}

// A change of form beside a wall never leaves the new form inside it.
TEST(FormChangePlacement, TheRobotNeverAppearsInsideTheWallTheBikeLeansOn) {
    engine::testing::TestWorld tw;
    gameplay_test::Forms forms;
    auto* wall = kits_test::staticBox("wall", {0.f, 5.f, 0.f}, {1.f, 10.f, 20.f}); // faces at x = +-0.5
    tw.frames(2);
    forms.manager->TransFormToBike(false);
    GameObject* bike = forms.bikes[0];
    bike->transform()->setPosition({0.75f, 0.4f, 2.f}); // pressed against the wall's face
    Physics::syncTransforms();
    forms.manager->TransformToPlayer();
    GameObject* robot = forms.robots[0];
    const glm::vec3 p = robot->transform()->position();
    EXPECT_TRUE(game::FreePlacement::fits(robot, p, bike));
    EXPECT_GT(p.x, 0.5f) << "on the bike's side of the wall";
    EXPECT_LT(glm::distance(p, glm::vec3(0.75f, 0.4f, 2.f)), 2.f) << "next to the bike";
    (void)wall;
}

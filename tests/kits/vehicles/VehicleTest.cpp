/*
 * Drives ground and flying vehicles through a simulated world by setting their controls, stepping
 * time and checking speed, heading, tilt and height. A control set once stays in force over the
 * following steps, so tests clear the whole set before starting a new manoeuvre. Most bounds are
 * loose ranges because the values come out of a simulation. The bike tests share a fixture that
 * has already settled on the ground; the car and the flying bike build their own worlds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "kits/vehicles/FlyingVehicle.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using kits::vehicles::FlyingVehicle;
using kits::vehicles::RaycastVehicle;
using kits_test::ground;
using kits_test::staticBox;

namespace {

// Degrees around the vertical axis: 0 faces +Z and the angle grows toward +X, so a forward of (1,
// 0, 0) gives 90. The result lies within -180 to 180, so a difference of two headings must be
// wrapped.
float headingOf(const Transform* t) {
    const glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Each test gets a fresh world with a bike that has had 30 frames to settle on its wheels. The
// world is a member, so it exists before SetUp creates objects in it.
struct BikeTest : ::testing::Test {
    engine::testing::TestWorld tw;
    RaycastVehicle* bike = nullptr;
    void SetUp() override {
        ground();
        auto* go = GameObject::create("Bike");
        bike = kits::vehicles::addMotorbike(go);
        tw.frames(30);
    }
    Transform* t() const { return bike->transform(); }
};

} // namespace

TEST_F(BikeTest, StandsOnItsWheelsAndAcceleratesBrakesAndSteers) {
    EXPECT_EQ(bike->wheelsOnGround(), 2);
    EXPECT_GT(t()->up().y, 0.99f) << "upright at rest";
    bike->controls.throttle = 1;
    tw.advance(3.0);
    const float fast = bike->speed();
    EXPECT_GT(fast, 12.f) << "accelerates";
    EXPECT_NEAR(t()->position().x, 0.f, 0.5f) << "runs straight";

    bike->controls.steer = 1; // right
    const float before = headingOf(t());
    tw.advance(1.0);
    // Wraps the difference across the 180 degree seam: from 170 to -150 is -320 raw, but a turn of
    // 40.
    const float turned = std::remainder(headingOf(t()) - before, 360.f);
    EXPECT_GT(turned, 20.f) << "steering right turns right";
    EXPECT_LT(turned, 90.f) << "without spinning out";
    EXPECT_GT(bike->leanDegrees(), 10.f) << "the model leans into the turn";
    // An up.y of 0.95 allows about 18 degrees of tilt; the lean checked above belongs to the
    // model, not to this transform.
    EXPECT_GT(t()->up().y, 0.95f) << "the frame itself stays upright";

    // Clearing first drops the steering, which would otherwise stay on while braking.
    bike->controls = {};
    bike->controls.throttle = -1;
    tw.advance(2.5);
    EXPECT_LT(bike->speed(), 3.f) << "brakes";
}

// The ramp is 10 long, so at 12 degrees its ends differ by 10 * sin 12 = 2.08 in height. Raising
// its top to 1.04 at the middle brings the low edge down to about 0.
TEST_F(BikeTest, StaysUprightOverARampAndAKerb) {
    // a 12 degree ramp and, beyond it, a kerb-high step
    staticBox("ramp", {0, 1.04f - 0.2f, 30}, {4, 0.4f, 10}, {-12, 0, 0});
    // Reaches from z = 200 - 155 = 45 to z = 355, the two limits used in the checks below.
    staticBox("kerb", {0, 0.1f, 200}, {20, 0.2f, 310});
    bike->controls.throttle = 1;
    float lowestUp = 1;
    bool airborne = false;
    // Steps single frames so that a short hop or a brief tilt is not missed between samples.
    for (int i = 0; i < 60 * 8; ++i) {
        tw.frames(1);
        lowestUp = std::min(lowestUp, t()->up().y);
        // Only flight before the kerb at z = 45 counts, so a bounce off its edge cannot stand in
        // for the ramp.
        airborne |= bike->wheelsOnGround() == 0 && t()->position().z < 45.f;
    }
    EXPECT_TRUE(airborne) << "the ramp throws it into the air";
    EXPECT_GT(t()->position().z, 60.f) << "and it rides on over the kerb";
    EXPECT_LT(t()->position().z, 355.f);
    EXPECT_GT(lowestUp, 0.8f) << "never tips over";
    EXPECT_EQ(bike->wheelsOnGround(), 2);
}

TEST_F(BikeTest, HandbrakeAtSpeedDrifts) {
    bike->controls.throttle = 1;
    tw.advance(3.0);
    EXPECT_FALSE(bike->isDrifting());
    bike->controls.handbrake = true;
    bike->controls.steer = 1;
    tw.frames(5);
    EXPECT_TRUE(bike->isDrifting());
}

TEST_F(BikeTest, WithoutControlItCoasts) {
    // The bike starts at rest, so staying slow under full throttle shows that the input is
    // ignored.
    bike->canControl = false;
    bike->controls.throttle = 1;
    tw.advance(2.0);
    EXPECT_LT(bike->speed(), 0.5f);
}

TEST(CarTest, FourWheelsDriveAndReportSpeed) {
    engine::testing::TestWorld tw;
    ground();
    auto* car = kits::vehicles::addCar(GameObject::create("Car"));
    tw.frames(30);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    car->controls.throttle = 1;
    tw.advance(3.0);
    EXPECT_GT(car->speedKmh(), 40.f);
    EXPECT_NEAR(car->speedKmh(), car->speed() * 3.6f, 1e-3f);
}

TEST(FlyingBikeTest, ClimbsBanksHoversAndKeepsUnderTheCeiling) {
    engine::testing::TestWorld tw;
    ground();
    auto* go = GameObject::create("FlyBike");
    go->transform()->setPosition({0, 1, 0});
    FlyingVehicle* fly = kits::vehicles::addFlyingBike(go);
    fly->altitudeCeiling = 40.f;
    tw.frames(2);

    fly->controls.lift = 1;
    tw.advance(2.0);
    EXPECT_GT(go->transform()->position().y, 12.f) << "climbs";
    // Negative pitch is nose up, so this pair of bounds means 5 to 20 degrees of climb attitude.
    EXPECT_GT(fly->pitchAngle(), -20.f);
    EXPECT_LT(fly->pitchAngle(), -5.f) << "nose up while climbing";

    fly->controls = {};
    fly->controls.throttle = 1;
    fly->controls.steer = 1;
    tw.advance(1.5);
    EXPECT_GT(fly->bank(), 15.f) << "banks into the turn";
    EXPECT_GT(fly->heading(), 60.f) << "turns right";

    fly->controls = {};
    tw.advance(3.0);
    // Sampled after three seconds without input, so that leftover climb or turn has died away
    // before the height is compared.
    const float y = go->transform()->position().y;
    EXPECT_LT(fly->speed(), 0.5f) << "hovers";
    EXPECT_NEAR(fly->bank(), 0.f, 2.f) << "levels itself";
    tw.advance(1.0);
    EXPECT_NEAR(go->transform()->position().y, y, 0.1f) << "holds its height without gravity pulling";

    // The first climb gained over 11 in two seconds; at that rate eight more would add 44 and end
    // above 40 without a cap.
    fly->controls.lift = 1;
    tw.advance(8.0);
    EXPECT_LE(go->transform()->position().y, 40.5f) << "the ceiling";
}

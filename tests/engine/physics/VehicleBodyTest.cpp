#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleBody.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// A 1200 kg car-sized box on four wheels 0.72 m up its sides, standing on flat ground.
class VehicleBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* ground = GameObject::create("ground");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({300, 1, 300});
        car = GameObject::create("car");
        car->transform()->setPosition({0, 0.2f, 0});
        auto* box = car->addComponent<BoxCollider>();
        box->setSize({1.7f, 0.8f, 4.2f});
        box->setCenter({0, 0.85f, 0});
        body = car->addComponent<Rigidbody>();
        body->setMass(1200.f);
        for (float x : {-0.78f, 0.78f})
            for (float z : {1.35f, -1.35f})
                wheels.push_back({{x, 0.72f, z}, 0.36f, z > 0});
        vehicle = VehicleBody::create(body, VehicleSuspension{}, wheels);
        ASSERT_TRUE(vehicle);
        vehicle->enterWorld();
        tw.advance(1.0); // settles on its springs
    }
    // applies the same engine force, brake and steering to every wheel for `seconds`
    void drive(float force, float brake, float steer, double seconds) {
        for (int i = 0; i < vehicle->wheelCount(); ++i) {
            vehicle->setEngineForce(i, wheels[static_cast<std::size_t>(i)].front ? 0.f : force);
            vehicle->setBrake(i, brake);
            vehicle->setSteering(i, wheels[static_cast<std::size_t>(i)].front ? steer : 0.f);
        }
        tw.advance(seconds);
    }
    int grounded() const {
        int n = 0;
        for (int i = 0; i < vehicle->wheelCount(); ++i)
            n += vehicle->wheelInContact(i);
        return n;
    }

    TestWorld tw;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<VehicleWheel> wheels;
    std::unique_ptr<VehicleBody> vehicle;
};

TEST_F(VehicleBodyTest, RidesOnItsSpringsAndGoesWhereItIsDriven) {
    EXPECT_EQ(vehicle->wheelCount(), 4);
    EXPECT_EQ(grounded(), 4);
    // the wheels' bottoms rest on the ground: connection height less spring and radius, give or take the sag
    const float y = car->transform()->position().y;
    EXPECT_GT(y, -0.2f);
    EXPECT_LT(y, 0.72f - 0.36f);
    EXPECT_NEAR(vehicle->wheelSkid(0), 1.f, 1e-3f) << "standing wheels grip fully";

    drive(3000.f, 0, 0, 2.0);
    const float v = glm::dot(body->velocity(), car->transform()->forward());
    EXPECT_GT(v, 3.f) << "a positive engine force drives it forwards";
    EXPECT_NEAR(car->transform()->position().x, 0.f, 0.05f) << "straight ahead";

    drive(3000.f, 0, 0.4f, 1.0);
    EXPECT_GT(car->transform()->forward().x, 0.1f) << "a positive steering angle turns towards +X";

    drive(0, 200.f, 0, 3.0);
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << "the brakes stop it";
}

TEST_F(VehicleBodyTest, RaysSeeNeitherTriggersNorTheirOwnBody) {
    // a trigger slab above the ground, under the wheels: the rays look through it as through the car's box
    auto* mist = GameObject::create("mist");
    mist->transform()->setPosition({0, 0.1f, 0});
    auto* slab = mist->addComponent<BoxCollider>();
    slab->setSize({10, 0.2f, 10});
    slab->setIsTrigger(true);
    const float before = car->transform()->position().y;
    tw.advance(0.5);
    EXPECT_NEAR(car->transform()->position().y, before, 0.01f);
    EXPECT_EQ(grounded(), 4);
}

TEST_F(VehicleBodyTest, OutOfTheWorldItNeitherRidesNorDrives) {
    vehicle->leaveWorld();
    EXPECT_FALSE(vehicle->inWorld());
    drive(3000.f, 0, 0, 1.0);
    EXPECT_LT(glm::dot(body->velocity(), car->transform()->forward()), 0.5f) << "no engine force acts";
    EXPECT_LT(car->transform()->position().y, -0.2f) << "no springs hold it: it sinks onto its box";
    vehicle->enterWorld();
    vehicle->enterWorld(); // twice is once
    EXPECT_TRUE(vehicle->inWorld());
    tw.advance(1.0);
    EXPECT_EQ(grounded(), 4);
    vehicle.reset(); // leaves the world as it goes: the next steps must not touch it
    tw.advance(0.2);
}

TEST(VehicleBody, NeedsABody) {
    TestWorld tw;
    EXPECT_FALSE(VehicleBody::create(nullptr, {}, {{}}));
}

} // namespace

/*
 * Checks the meters that turn driving into rewards: distance into fuel, drift time into coins, and
 * air time into a display. Meters loads the garage data, sets up a manager and one watched car,
 * and the tests move that car in steps of 0.02 s and compare the balances before and after. The
 * kilometre tests use a plain world instead and check when counted steps reach the stored
 * preferences. Most expected values follow directly from speed times step length, so changing
 * either one changes the numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/garage/KilometersHandler.h"
#include "game/gameplay/garage/PlayerManager.h"
#include "game/gameplay/garage/StuntAndDistanceManager.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/game/data/GarageDataFixture.h"
#include "tests/kits/KitFixtures.h"

using engine::GameObject;
using Player = game::PlayerManager::Player;

namespace {

// A loaded garage, a player manager in the given form and the meters watching one car.
struct Meters {
    garage_test::GarageWorld g;
    game::PlayerManager* manager = nullptr;
    game::StuntAndDistanceManager* stunts = nullptr;
    kits::vehicles::RaycastVehicle* car = nullptr;
    GameObject *driftUI = nullptr, *flyUI = nullptr;
    engine::ui::Text *driftText = nullptr, *flyText = nullptr;

    // `wheels` false: a wheel-less body gliding without gravity, so its speed is exactly what is set
    explicit Meters(bool wheels) {
        // A fatal ASSERT returns from the enclosing function and cannot be used in a constructor,
        // so a failed load is recorded here and the construction goes on.
        EXPECT_TRUE(g.loadUntilReady());
        auto* holder = GameObject::create("PlayerManager");
        holder->setActive(false);
        manager = holder->addComponent<game::PlayerManager>();
        holder->setActive(true);
        auto* c = GameObject::create("car");
        if (wheels) {
            kits_test::ground();
            car = kits::vehicles::addCar(c);
        } else {
            auto* rb = c->addComponent<engine::Rigidbody>();
            rb->setUseGravity(false);
            car = c->addComponent<kits::vehicles::RaycastVehicle>();
        }
        driftUI = GameObject::create("driftTimeUI");
        flyUI = GameObject::create("flyTimeUI");
        driftText = GameObject::create("driftText")->addComponent<engine::ui::Text>();
        flyText = GameObject::create("flyText")->addComponent<engine::ui::Text>();
        // Both displays start hidden, so finding one active later means that the stunt manager
        // showed it.
        driftUI->setActive(false);
        flyUI->setActive(false);
        stunts = GameObject::create("StuntAndDistanceManager")->addComponent<game::StuntAndDistanceManager>();
        stunts->allCars = {car};
        stunts->driftTimeUI = driftUI;
        stunts->flyTimeUI = flyUI;
        stunts->driftText = driftText;
        stunts->flytext = flyText;
    }
    // Refers to the live controller of the loaded garage, so balances read through it include
    // rewards paid a moment ago. It needs the load in the constructor to have succeeded.
    game::GameStateController& state() { return *g.manager->gameStateController; }
    // Sets the speed once. Without gravity or wheels nothing slows the body, so it keeps this
    // speed over the following steps.
    void glide(float speed) { car->body()->setVelocity(car->transform()->forward() * speed); }
    // Runs n frames of 0.02 s. At 50 m/s that makes exactly one metre a step, which lets the tests
    // count distance in steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            g.tw.frames(1, 0.02);
    }
};

TEST(StuntAndDistanceTest, DistanceInTheCarIsPaidAsFuelPastTenMetres) {
    Meters m(false);
    m.manager->playerState = Player::car;
    m.glide(50.f);
    const int fuel = m.state().getCurrentNitro();
    // 10 steps x 0.02 s x 50 m/s = 10 m, which sits right on the limit and must not pay yet.
    m.steps(10);
    EXPECT_NEAR(m.stunts->distanceTravelled, 10.f, 1e-3f);
    EXPECT_EQ(m.state().getCurrentNitro(), fuel) << "10 m is not past 10";
    m.steps(1);
    EXPECT_EQ(m.state().getCurrentNitro(), fuel + 1) << "11 m: 11 / 8 = 1";
    // The whole distance is cleared on payment: the 3 m left over from 11 / 8 are not carried into
    // the next one.
    EXPECT_EQ(m.stunts->distanceTravelled, 0.f);
}

TEST(StuntAndDistanceTest, OnFootTheDistanceWaitsForTheCar) {
    Meters m(false);
    m.manager->playerState = Player::robot;
    m.glide(50.f);
    const int fuel = m.state().getCurrentNitro();
    // 30 m is well past the limit, but as the robot the distance just keeps adding up and no fuel
    // is paid.
    m.steps(30);
    EXPECT_EQ(m.state().getCurrentNitro(), fuel);
    EXPECT_NEAR(m.stunts->distanceTravelled, 30.f, 1e-2f);
    m.manager->playerState = Player::car;
    // One more metre makes 31, and the integer division 31 / 8 pays 3 fuel for the distance
    // gathered in both forms.
    m.steps(1);
    EXPECT_EQ(m.state().getCurrentNitro(), fuel + 31 / 8);
    EXPECT_EQ(m.stunts->distanceTravelled, 0.f);
}

TEST(StuntAndDistanceTest, ADriftPaysThirtyCoinsASecondWhenItEnds) {
    struct Case {
        int steps;
        int coins;
    };
    // At 30 coins a second, 125 steps make 2.5 s and 75 coins, while one step comes to 0.6 of a
    // coin and pays 0.
    for (const Case c : {Case{125, 75}, Case{1, 0}}) { // 2.5 s, and a single step (0.02 s) that pays nothing
        Meters m(false);
        m.glide(20.f);
        m.steps(1);
        const int coins = m.state().getCurrentCoins();
        // The handbrake held while the car is moving is what counts as a drift here. The body has
        // no wheels, so the brake does not end the drift by stopping it.
        m.car->controls.handbrake = true;
        m.steps(c.steps);
        EXPECT_TRUE(m.driftUI->activeSelf());
        EXPECT_EQ(m.state().getCurrentCoins(), coins) << "paid only at the end";
        m.car->controls.handbrake = false;
        m.steps(1);
        EXPECT_EQ(m.state().getCurrentCoins(), coins + c.coins) << c.steps;
        EXPECT_EQ(m.stunts->driftTime, 0.f);
        m.steps(1);
        EXPECT_TRUE(m.driftUI->activeSelf());
        // Together with the step above this passes the two seconds for which the display stays up
        // after the drift ends.
        m.g.tw.advance(2.1, 0.02);
        EXPECT_FALSE(m.driftUI->activeSelf()) << "hidden 2 s after the drift";
    }
}

TEST(StuntAndDistanceTest, AJumpShowsItsTimeAndIsHiddenTwoSecondsAfterTheLanding) {
    Meters m(true);
    m.g.tw.advance(4.0, 0.02); // settled on its wheels, the display of the first touch-down gone
    // The jump is measured from rest, so the test stops here if the car has not settled on its
    // four wheels.
    ASSERT_EQ(m.car->wheelsOnGround(), 4);
    EXPECT_FALSE(m.flyUI->activeSelf());
    const int coins = m.state().getCurrentCoins();
    // dropped from 7 m: about 1.2 s in the air
    m.car->teleport(m.car->transform()->position() + glm::vec3(0, 7.f, 0), 0.f);
    m.steps(1);
    float airborne = m.stunts->flyTime;
    // Stops when wheel 3 touches down, or after 200 steps (4 s) if it does not. The time is copied
    // after every step because the meter is cleared one step after the landing.
    for (int i = 0; i < 200 && !m.car->wheelGrounded(3); ++i) {
        m.steps(1);
        airborne = m.stunts->flyTime;
    }
    EXPECT_NEAR(airborne, 1.2f, 0.15f);
    char expected[16];
    // Formats the copied time with one decimal, as the display does, so the comparison does not
    // depend on the exact length of the fall.
    std::snprintf(expected, sizeof expected, "%.1fs", static_cast<double>(airborne));
    EXPECT_EQ(m.flyText->text(), expected);
    EXPECT_TRUE(m.flyUI->activeSelf());
    m.steps(1);
    EXPECT_EQ(m.stunts->flyTime, 0.f) << "cleared on landing";
    // 1.5 s is within the two seconds after the landing and the next 0.8 s go past them, so the
    // two checks lie on either side of the hiding.
    m.g.tw.advance(1.5, 0.02);
    EXPECT_TRUE(m.flyUI->activeSelf());
    m.g.tw.advance(0.8, 0.02);
    EXPECT_FALSE(m.flyUI->activeSelf());
    EXPECT_EQ(m.state().getCurrentCoins(), coins) << "airborne time pays nothing";
}

TEST(StuntAndDistanceTest, NoCarSeenMeansNoMeters) {
    Meters m(false);
    // An inactive car is not picked as the current one. Otherwise 20 steps at 50 m/s would have
    // recorded 20 m.
    m.car->gameObject()->setActive(false);
    m.glide(50.f);
    m.steps(20);
    EXPECT_EQ(m.stunts->currentCar(), nullptr);
    EXPECT_EQ(m.stunts->distanceTravelled, 0.f);
}

TEST(KilometersHandlerTest, EveryStepOfMovementCountsOne) {
    engine::testing::TestWorld tw;
    auto* km = GameObject::create("KilometersHandler")->addComponent<game::KilometersHandler>();
    // These five steps come before onEnter and the last five after onExit, so of the 17 steps run
    // just the 7 in between are stored.
    tw.frames(5, 0.02);
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 0);
    km->onEnter();
    tw.frames(7, 0.02);
    km->onExit();
    tw.frames(5, 0.02);
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 7);
    EXPECT_TRUE(tw.log().contains("Out"));
}

TEST(KilometersHandlerTest, GatheredStepsAreStoredInBatchesAndNoneIsLostAtTheSceneEnd) {
    engine::testing::TestWorld tw;
    game::KilometersHandler* km = nullptr;
    // The scene's builder hands the new handler out through the captured pointer, so km is set
    // once the load below has run.
    engine::SceneManager::registerScene("Drive", [&km] {
        km = GameObject::create("KilometersHandler")->addComponent<game::KilometersHandler>();
    });
    engine::SceneManager::registerScene("Menu", [] {});
    engine::SceneManager::setBuildList({"Drive", "Menu"});
    ASSERT_TRUE(engine::SceneManager::loadSceneNow("Drive"));
    ASSERT_NE(km, nullptr);
    km->onEnter();
    tw.frames(10, 0.02);
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 0) << "not written at every step";
    // an enemy car destroyed meanwhile adds to the stored value directly
    engine::PlayerPrefs::setInt("KiloMeters", 1000);
    // With the 10 steps before, this makes 123: two full batches of 50 are written and 23 are
    // still waiting. They are added to the stored 1000, so a change made by other code in between
    // is kept.
    tw.frames(113, 0.02);
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0),
              1000 + 2 * game::KilometersHandler::kStepsPerWrite);
    // the scene ends while the car is still moving: the last 23 steps are kept too
    ASSERT_TRUE(engine::SceneManager::loadSceneNow("Menu"));
    tw.frames(1);
    // 1000 + 100 from the two batches + the 23 that were written when the handler's scene ended.
    EXPECT_EQ(engine::PlayerPrefs::getInt("KiloMeters", 0), 1123);
}

} // namespace

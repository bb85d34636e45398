#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/Enemy.h"
#include "game/gameplay/garage/GaragePlayerDeath.h"
#include "game/gameplay/garage/SoldierRunOver.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;

namespace {

// The forms of the garage player, an input behaviour standing for the controls and the wreck panel.
struct Wreck {
    garageplay_test::GarageForms forms;
    game::GaragePlayerDeath* death = nullptr;
    GameObject* panel = nullptr;
    GameObject* revive = nullptr;
    engine::Behaviour* controls = nullptr;

    // The forms are built in the initializer, before the body runs, so forms.character() already
    // has a robot to return when the death handler is wired.
    explicit Wreck(int tutorialDone) : forms(tutorialDone) {
        panel = GameObject::create("wreckPanel");
        revive = GameObject::create("WatchVideoClick");
        // As a child it disappears with the panel, yet it keeps its own active flag. The tests
        // read that flag to tell a hidden button from a hidden panel.
        revive->transform()->setParent(panel->transform(), false);
        // The tests look at nothing but its enabled flag, so what this behaviour does by itself
        // plays no part here.
        controls = GameObject::create("GarageControls")->addComponent<game::SoldierRunOver>();
        auto* holder = GameObject::create("GaragePlayerDeath");
        holder->setActive(false);
        death = holder->addComponent<game::GaragePlayerDeath>();
        death->panel = panel;
        death->reviveButton = revive;
        death->controls = {controls};
        death->robot = forms.character();
        holder->setActive(true);
    }
};

TEST(GaragePlayerDeathTest, TheCarsPowerRunningOutWrecksItAndStopsPlayTwoSecondsLaterUntilARevive) {
    engine::testing::TestWorld tw;
    Wreck w(1);
    // Gives the manager time to start and choose its form before the car is asked for.
    tw.frames(2);
    ASSERT_TRUE(w.forms.manager->carActive());
    EXPECT_FALSE(w.panel->activeSelf());
    w.forms.car()->sendMessage("ApplyDamage", 60);
    tw.frames(2);
    EXPECT_FALSE(w.death->wrecked()) << "still 40 power";
    auto* vehicle = w.forms.car()->getComponent<kits::vehicles::RaycastVehicle>();
    vehicle->controls.throttle = 1; // the player's foot down as the last hit lands
    // 60 + 45 = 105 is more than the car's 100 power, so this hit takes the last 40 and wrecks it.
    w.forms.car()->sendMessage("ApplyDamage", 45);
    tw.frames(1);
    EXPECT_TRUE(w.death->wrecked());
    EXPECT_FALSE(w.controls->enabled()) << "a wreck is not driven off";
    EXPECT_EQ(vehicle->controls.throttle, 0.f) << "nor left with its throttle held";
    // 1.8 s falls short of the two-second delay, and the 0.4 s that follow bring the total to 2.2
    // s, so the two checks bracket the moment the panel opens.
    tw.advance(1.8);
    EXPECT_FALSE(w.panel->activeSelf());
    tw.advance(0.4);
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_FALSE(w.revive->activeSelf()) << "no rewarded video is ready";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    // Called while the time scale is still 0, so the revive itself has to set the clock going
    // again.
    w.death->Revive();
    EXPECT_EQ(w.forms.carHealth()->health.currentHealth, w.forms.carHealth()->health.totalHealth);
    EXPECT_EQ(w.forms.character()->currentHealth, w.forms.character()->maxHealth);
    EXPECT_FALSE(w.panel->activeSelf());
    EXPECT_TRUE(w.controls->enabled());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Longer than the delay, so a countdown left over from the first wreck would have reopened the
    // panel by now.
    tw.advance(3);
    EXPECT_FALSE(w.panel->activeSelf()) << "revived for good";
    // and it can be wrecked again
    w.forms.car()->sendMessage("ApplyDamage", 100);
    // The revive restored full power, so 100 empties the car again and a fresh two-second delay
    // has to pass.
    tw.advance(2.2);
    EXPECT_TRUE(w.panel->activeSelf());
}

TEST(GaragePlayerDeathTest, TheRobotsDeathSequenceEndsOnThePanelAndRetryPlaysTheSceneAgain) {
    engine::testing::TestWorld tw;
    // Counts how often the scene is built: the load below makes it 1 and a reload by Retry makes
    // it 2.
    int builds = 0;
    engine::SceneManager::registerScene("GamePlay", [&builds] { ++builds; });
    engine::SceneManager::setBuildList({"GamePlay"});
    ASSERT_TRUE(engine::SceneManager::loadSceneNow("GamePlay"));
    Wreck w(0);
    tw.frames(2);
    ASSERT_FALSE(w.forms.manager->carActive());
    // 250 is more than the 200 health the robot starts with, so one hit is enough.
    w.forms.character()->takeDamage({nullptr, 250.f, true});
    tw.frames(1);
    EXPECT_TRUE(w.death->wrecked()) << "the controls go at once";
    EXPECT_FALSE(w.controls->enabled());
    tw.advance(1.8);
    EXPECT_FALSE(w.panel->activeSelf());
    tw.advance(0.4);
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // From here on the test reads just the counter and the time scale, because the objects w
    // points to belong to the scene being replaced.
    w.death->Retry();
    tw.frames(1);
    EXPECT_EQ(builds, 2) << "the same scene once more";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST(SoldierRunOverTest, AFastCarKillsTheSoldierInItsWayAndDrivesOnASlowOneBumpsIntoHim) {
    struct Case {
        float speed;
        bool killed;
    };
    for (const Case c : {Case{12.f, true}, Case{3.f, false}}) {
        // A new world for each speed, so the soldier killed in the first case cannot affect the
        // second.
        engine::testing::TestWorld tw;
        auto* soldier = GameObject::create("Enemy1");
        soldier->transform()->setPosition({0, 0, 8});
        auto* capsule = soldier->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(0.35f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        // A kinematic body is not pushed by contacts, so the soldier stays at z = 8 even when the
        // slow car leans on him.
        soldier->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* ai = soldier->addComponent<game::Enemy>();
        ai->totalHealth = 20;
        auto* car = GameObject::create("car");
        car->transform()->setPosition({0, 0.8f, 0});
        // The box reaches 2 m ahead of the car's centre and the soldier's near side is at 8 - 0.35
        // = 7.65, so they touch when the car's centre is at about z = 5.65.
        car->addComponent<engine::BoxCollider>()->setSize({1.8f, 1.2f, 4.f});
        auto* body = car->addComponent<engine::Rigidbody>();
        // No ground is built in this test, so gravity would pull the car down before it got to the
        // soldier.
        body->setUseGravity(false);
        car->addComponent<game::SoldierRunOver>();
        tw.frames(1);
        body->setVelocity({0, 0, c.speed});
        // Covers 8.5 m at either speed if nothing is in the way: about 0.71 s at 12 m/s and 2.83 s
        // at 3 m/s.
        tw.advance(8.5 / c.speed); // time enough to reach where he stands
        EXPECT_EQ(ai->isDead, c.killed) << c.speed;
        EXPECT_EQ(capsule->enabled(), !c.killed) << c.speed;
        if (c.killed) {
            // A car held up by the capsule would stay near z = 5.65. Getting past 7.5 shows that
            // the capsule was disabled in time for the car to go through.
            EXPECT_GT(car->transform()->position().z, 7.5f) << "the body did not stop the car";
        }
    }
}

} // namespace

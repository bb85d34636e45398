/*
 * Drives one enemy car through a wave: held back for a quiet start, placed at a spawn point, then
 * moved closer when it fails to reach a player who stands still. Hunt builds the cast and needs a
 * live TestWorld and the ground first. The test then steps the clock to either side of each delay,
 * so both the waiting and the acting are seen. Distances are measured on the ground plane,
 * ignoring height.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/garage/EnemyCarWaves.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;

namespace {

float flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The player's car waiting at the origin, an enemy car and three spawn points: too near, near, far.
struct Hunt {
    garageplay_test::GarageForms forms{1};
    game::EnemyCarWaves* waves = nullptr;
    GameObject* enemy = nullptr;
    Hunt() {
        enemy = GameObject::create("EnemyCar 0");
        enemy->setTag("Enemy");
        kits::vehicles::addCar(enemy);
        enemy->addComponent<kits::vehicles::AiCarDriver>();
        enemy->setActive(false);
        auto* holder = GameObject::create("EnemyCars");
        // The holder stays off while its fields are filled, so the waves component becomes active
        // with its car, spawn points and first wave size already set.
        holder->setActive(false);
        waves = holder->addComponent<game::EnemyCarWaves>();
        waves->cars = {enemy};
        waves->spawns = {{0, 0, 30}, {0, 0, -150}, {0, 0, 90}};
        waves->firstWave = 1;
        holder->setActive(true);
    }
};

} // namespace

TEST(EnemyCarWavesTest, CarsComeFromTheNearestSpawnOutOfReachAndFindAPlayerWhoWaits) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    Hunt h;
    // Stops half a second short of the delay; the next second carries the clock half a second past
    // it.
    tw.advance(h.waves->startDelay - 0.5);
    EXPECT_FALSE(h.enemy->activeSelf()) << "a few seconds of peace first";
    tw.advance(1.0);
    ASSERT_TRUE(h.enemy->activeSelf());
    const glm::vec3 player = h.forms.car()->transform()->position();
    EXPECT_NEAR(flat(h.enemy->transform()->position(), {0, 0, 90}), 0.f, 3.f)
        << "the nearest spawn point that keeps its distance";

    // held up far away (its driver off, as if stuck behind a wall): it is brought round again
    h.enemy->getComponent<kits::vehicles::AiCarDriver>()->setEnabled(false);
    h.enemy->getComponent<kits::vehicles::RaycastVehicle>()->teleport({0, 0.3f, -170}, 0);
    // With the driver off nobody rewrites the controls, so the last throttle would still move the
    // car unless cleared.
    h.enemy->getComponent<kits::vehicles::RaycastVehicle>()->controls = {};
    tw.advance(h.waves->seekAfter - 2.0);
    EXPECT_GT(flat(h.enemy->transform()->position(), player), 150.f) << "given its time to come";
    // Now one second past seekAfter. Under 100 m rules out the spawn at -150 as well as the place
    // it was held.
    tw.advance(3.0);
    EXPECT_LT(flat(h.enemy->transform()->position(), player), 100.f);
    EXPECT_EQ(h.waves->carsInPlay(), 1);
}

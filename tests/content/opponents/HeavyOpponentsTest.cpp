/*
 * Builds a mech, an anti-aircraft gun and a battleship from their templates, each given a finder
 * callback that answers its target, plus a second mech whose finder answers null. Names, tags and
 * parts are checked right after instantiation; targets, aim and shots only after the world has
 * run.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/opponents/HeavyOpponents.h"
#include "engine/animation/MechRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/FlakGun.h"
#include "game/ai/MechEnemyAi.h"
#include "kits/minimap/MinimapBlip.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;

// Each heavy opponent is built from its model, named for scripts, found on the map, and aims at what the
// scene's finder answers: the mech walks after the robot, the gun's turret turns up at the flying bike and
// fires, the ship's turrets fire from its deck.
TEST(HeavyOpponentsTest, BuiltFromTheirModelsNamedForScriptsAndAimingAtTheFinder) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    kits_test::ground();
    auto* robot = GameObject::create("Robot");
    robot->transform()->setPosition({0, 0, 0});
    auto* jet = GameObject::create("FlyingBike");
    // Seen from the gun at the origin this is 100 units away in direction (0, 0.6, 0.8), about 37
    // degrees up, so the turret has to elevate as well as turn.
    jet->transform()->setPosition({0, 60, 80});
    auto* mech = instantiate(content::opponents::mechTemplate(1, [robot] { return robot->transform(); }),
                             glm::vec3(0, 0, 45));
    auto* gun = instantiate(content::opponents::aaGunTemplate([jet] { return jet->transform(); }),
                            glm::vec3(0, 0, 0));
    auto* ship = instantiate(content::opponents::battleshipTemplate([jet] { return jet->transform(); }),
                             glm::vec3(60, 0, 60));
    auto* second =
        instantiate(content::opponents::mechTemplate(0, [] { return nullptr; }), glm::vec3(90, 0, 0));
    // The number in a name follows the order of creation within a kind, not the template's
    // argument: the mech made with 1 is "Mech1" and the one made with 0 is "Mech2".
    EXPECT_EQ(mech->name(), "Mech1");
    EXPECT_EQ(second->name(), "Mech2");
    EXPECT_EQ(gun->name(), "AAGun1");
    EXPECT_EQ(ship->name(), "Battleship1");
    for (auto* o : {mech, gun, ship}) {
        EXPECT_EQ(o->tag(), "Enemy") << o->name();
        EXPECT_TRUE(o->getComponent<kits::minimap::MinimapBlip>()) << o->name();
    }
    EXPECT_TRUE(mech->getComponent<MechRig>()) << "the model's limbs are driven by the rig";
    EXPECT_EQ(mech->getComponent<game::MechEnemyAi>()->spawnPoints.size(), 2u) << "both arm guns fire";
    EXPECT_EQ(ship->getComponentsInChildren<game::FlakGun>().size(), 3u);

    // The finders' answers show up in the AIs only as time runs, and the gun needs it to swing
    // round and fire.
    tw.advance(2.5);
    EXPECT_EQ(mech->getComponent<game::MechEnemyAi>()->target.get(), robot->transform());
    auto* turret = gun->getComponentInChildren<game::MechEnemyAi>();
    ASSERT_NE(turret, nullptr);
    const glm::vec3 towards = glm::normalize(jet->transform()->position() - turret->transform()->position());
    // A dot product of 0.98 allows about 11 degrees of error. A level barrel pointing along z
    // would reach only about 0.8, so turning without elevating fails.
    EXPECT_GT(glm::dot(turret->transform()->forward(), towards), 0.98f) << "turned and elevated";
    EXPECT_GE(gun->getComponentInChildren<game::FlakGun>()->fired(), 1);
    EXPECT_TRUE(second->getComponent<game::MechEnemyAi>()->target == nullptr) << "nothing to face";
}

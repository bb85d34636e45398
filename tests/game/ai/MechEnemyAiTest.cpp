/*
 * Exercises MechEnemyAi in its mech, battleship and anti-aircraft roles, together with the FlakGun
 * that fires for a turret. The helper builds an opponent with 500 health, two guns and a prefab
 * that counts the shells it makes, so a volley shows up as two more shells. Tests place opponent
 * and target at distances on either side of the detection and attack limits, step past the
 * two-second firing cycle and compare clips, agent state and shell counts. Death is reached by
 * more than one route, and what it does depends on the role.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/FlakGun.h"
#include "game/ai/MechEnemyAi.h"
#include "kits/weapons/Projectile.h"
#include "tests/game/ai/AiFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::MechEnemyAi;

namespace {

struct MechTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* robot = nullptr;
    int shells = 0;

    void SetUp() override {
        kits_test::ground()->getComponent<BoxCollider>()->setNavigationStatic(true);
        ASSERT_TRUE(NavigationWorld::current().bake());
        robot = ai_test::standingBody("Robot", {0, 0, 0}, "Player");
    }

    // The defaults put detection at 60 m and attack at 30 m, so a mech 50 m from the robot chases
    // and one at 25 m stands and fires. The robot is handed over as target here; tests that want
    // another target clear it first.
    MechEnemyAi* opponent(game::ModelType type, glm::vec3 at, float detect = 60, float attack = 30) {
        auto* go = ai_test::standingBody("Mech1", at, "Enemy");
        auto* clips = go->addComponent<LegacyAnimation>();
        for (const char* c : {"walk", "idle", "shootCanon", "shootRocket"})
            clips->addClip({c, c});
        clips->addClip({"death", "death", 1.f, WrapMode::ClampForever});
        if (type != game::ModelType::antiAircraft) go->addComponent<NavMeshAgent>(); // a gun stays put
        auto* ai = go->addComponent<MechEnemyAi>();
        ai->modelType = type;
        ai->detectDiastance = detect;
        ai->attackDistance = attack;
        ai->isAlive = true;
        ai->health = {500, 500};
        ai->shootType = game::ShootType::canon;
        ai->target = robot->transform();
        // Counting happens when a shell is built, so shells is a running total that does not fall
        // when a shell is later destroyed.
        ai->bullet = Prefab("Shell", [this] {
            ++shells;
            return GameObject::create("Shell");
        });
        // One gun a metre to each side, 3 m up and 1 m ahead. With two spawn points, a volley adds
        // two to the shell count.
        for (float side : {-1.f, 1.f}) {
            auto* gun = GameObject::create("gun");
            gun->transform()->setParent(go->transform(), false);
            gun->transform()->setLocalPosition({side, 3, 1});
            ai->spawnPoints.push_back(gun->transform());
        }
        return ai;
    }
};

} // namespace

TEST_F(MechTest, AMechChasesWithinDetectionAndStopsToFireVolleysWithinAttackRange) {
    auto* mech = opponent(game::ModelType::mech, {0, 0, 50});
    tw.frames(2);
    ASSERT_TRUE(mech->agent);
    EXPECT_EQ(mech->anim->currentClip(), "walk");
    EXPECT_FALSE(mech->agent->isStopped());
    // The robot stands at the origin; half a metre is allowed because the agent may settle on a
    // nearby point of the mesh.
    EXPECT_NEAR(glm::distance(mech->agent->destination(), glm::vec3(0)), 0.f, 0.5f);
    EXPECT_EQ(shells, 0);

    // the target comes to 25 m: the mech stands and fires both guns every two seconds
    mech->transform()->setPosition({0, 0, 25});
    // Body and agent are moved to the same point, so both agree on where the mech is.
    mech->agent->warp({0, 0, 25});
    tw.frames(1);
    EXPECT_TRUE(mech->agent->isStopped());
    EXPECT_EQ(mech->anim->currentClip(), "shootCanon");
    EXPECT_TRUE(mech->isShooting);
    // Just past one two-second cycle, which gives the first volley of two; the same step again
    // passes the second cycle and makes four.
    tw.advance(2.05);
    EXPECT_EQ(shells, 2);
    tw.advance(2.05);
    EXPECT_EQ(shells, 4);
}

TEST_F(MechTest, AMechBeyondDetectionKeepsTheLastDestinationItWasGiven) {
    auto* mech = opponent(game::ModelType::mech, {0, 0, 50});
    tw.frames(2);
    // Kept for an exact comparison: once the robot is out of detection range the agent must hold
    // this very point, not one computed anew.
    const glm::vec3 first = mech->agent->destination();
    robot->transform()->setPosition({0, 0, 130}); // 70 m beyond the mech once it has walked a little
    tw.advance(0.5);
    EXPECT_FALSE(mech->agent->isStopped());
    EXPECT_EQ(mech->agent->destination(), first);
    EXPECT_EQ(shells, 0);
}

TEST_F(MechTest, DamageWithoutADeathCheckLeavesItActingUntilOnDead) {
    auto* mech = opponent(game::ModelType::mech, {0, 0, 20});
    tw.frames(2);
    // 500 minus 600 leaves -100. This message lowers health without ending the mech, so isAlive
    // stays true until OnDead arrives.
    mech->gameObject()->sendMessage("TakeDamage", 600);
    EXPECT_EQ(mech->health.currentHealth, -100);
    tw.advance(2.1);
    EXPECT_TRUE(mech->isAlive);
    EXPECT_EQ(shells, 2) << "still firing below zero";
    mech->gameObject()->sendMessage("ApplyDamage", 50);
    EXPECT_EQ(mech->health.currentHealth, -100) << "a spent record takes no more damage";
    mech->gameObject()->sendMessage("OnDead", 0);
    EXPECT_FALSE(mech->isAlive);
    EXPECT_FALSE(mech->target);
    EXPECT_EQ(mech->anim->currentClip(), "death");
    const int fired = shells;
    tw.advance(4.0);
    // Four seconds would hold two volleys, or four shells, for a living mech. Two are tolerated
    // because a volley may have begun before OnDead.
    EXPECT_LE(shells, fired + 2) << "at most the volley already under way";
}

TEST_F(MechTest, AnAntiAircraftGunFiresAtItsRangeAndNotAMillimetreMore) {
    // The helper's 60 m and 30 m defaults do not bind a gun: it is expected to fire at 120 m and
    // to hold at 120.1 m.
    for (float d : {120.f, 120.1f}) {
        SCOPED_TRACE(d);
        auto* gun = opponent(game::ModelType::antiAircraft, {0, 0, 0});
        // Drops the robot that the helper assigned, so the first frame passes without a target and
        // the jet is the sole one offered.
        gun->target = nullptr;
        tw.frames(1);
        // up and to the side: 72 up and 96 along make 120 m exactly
        const glm::vec3 dir(0, 0.6f, 0.8f);
        auto* jet = GameObject::create("FlyingBike");
        // Whole numbers are used for the exact case because 72 squared plus 96 squared is 14400,
        // the square of 120, with no rounding; scaling dir could land a hair to either side.
        jet->transform()->setPosition(d == 120.f ? glm::vec3(0, 72, 96) : dir * d);
        // Guards the setup itself: if rounding put the jet on the wrong side of the limit, the
        // checks below would mean nothing.
        ASSERT_EQ(glm::distance(gun->transform()->position(), jet->transform()->position()) <= 120.f,
                  d == 120.f);
        gun->Target(jet->transform());
        tw.frames(1);
        const bool inRange = d <= 120.f;
        EXPECT_EQ(gun->isShooting, inRange);
        const glm::vec3 facing = gun->transform()->forward();
        EXPECT_EQ(glm::dot(facing, dir) > 0.99f, inRange) << "turns to the jet, pitch included";
        tw.advance(2.1);
        EXPECT_EQ(shells, 0) << "a gun's fire carries no projectile of its own";
        // Gun and jet are removed, and a frame is run, so that the second distance starts without
        // leftovers.
        destroy(gun->gameObject());
        destroy(jet);
        tw.frames(1);
    }
}

TEST_F(MechTest, ABattleshipDiesWithoutAClipAndStopsItsAgent) {
    auto* ship = opponent(game::ModelType::battleship, {0, 0, 40});
    tw.frames(2);
    // Sets the agent moving, so that the stopped state checked below is the result of the death.
    ship->agent->setIsStopped(false);
    // Exactly the full 500 health: reaching zero is enough, and here no separate OnDead message is
    // sent.
    ship->ApplyDamage(500);
    EXPECT_TRUE(ship->agent->isStopped());
    EXPECT_FALSE(ship->target);
    EXPECT_EQ(ship->anim->currentClip(), "");
}

TEST_F(MechTest, AVolleyFliesAtTheTargetAndTurretsFireAShellPerCycleUntilTheirCarrierSinks) {
    // the mech's shells head for the robot, whichever way its guns point
    auto* mech = opponent(game::ModelType::mech, {0, 0, 20});
    mech->bullet = Prefab("Shell", [this] {
        ++shells;
        auto* go = GameObject::create("Shell");
        // A long lifetime keeps the shells in the world until their velocity has been read.
        go->addComponent<kits::weapons::Projectile>()->lifetime = 10;
        return go;
    });
    tw.frames(2);
    tw.advance(2.05);
    std::vector<kits::weapons::Projectile*> flying = findObjectsOfType<kits::weapons::Projectile>();
    ASSERT_EQ(flying.size(), 2u);
    // A straight line from a gun about 20 m out and 3 m up to the origin has a z part near -0.99,
    // so -0.9 leaves a little room.
    for (auto* p : flying)
        EXPECT_LT(glm::normalize(p->velocity).z, -0.9f) << "towards the robot at the origin";

    // a ship's turret follows whatever the finder answers and fires once per two-second cycle
    auto* ship = opponent(game::ModelType::battleship, {40, 0, 0});
    // The ship itself is left without a target, so the firing watched from here on is the
    // turret's.
    ship->target = nullptr;
    auto* node = GameObject::create("turret");
    node->transform()->setParent(ship->transform(), false);
    auto* gunAi = node->addComponent<MechEnemyAi>();
    gunAi->modelType = game::ModelType::antiAircraft;
    gunAi->health = {100, 100};
    auto* jet = GameObject::create("FlyingBike");
    jet->transform()->setPosition({40, 50, 50});
    // The jet is 50 m up and 50 m along from the turret, about 70.7 m away and inside the 120 m
    // range.
    gunAi->findTarget = [jet] { return jet->transform(); };
    auto* flak = node->addComponent<game::FlakGun>();
    flak->gun = gunAi;
    flak->carrier = ship;
    flak->muzzle = node->transform();
    flak->shell = Prefab("flak", [] {
        return GameObject::create("flak")->addComponent<kits::weapons::Projectile>()->gameObject();
    });
    tw.frames(2);
    // The first shell leaves within two frames; 4.1 s then cover two more cycles, which makes
    // three.
    EXPECT_EQ(flak->fired(), 1);
    tw.advance(4.1);
    EXPECT_EQ(flak->fired(), 3);
    // More than the ship's 500 health. The turret keeps its own 100, so it falls silent through
    // its carrier and not through damage.
    ship->ApplyDamage(1000);
    tw.frames(1);
    EXPECT_FALSE(gunAi->target) << "the turret goes down with its ship";
    tw.advance(4.1);
    EXPECT_EQ(flak->fired(), 3);
}

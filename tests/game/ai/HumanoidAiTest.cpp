/*
 * Drives a HumanoidAi soldier through a simulated world and checks how it finds, approaches and
 * shoots the player's current form, and how it takes hits and dies. The fixture bakes the
 * navigation mesh, tags the robot and bike forms and builds a complete soldier; the tests then
 * step time and read back the soldier's public state, its Animator flags and the effects it left
 * elsewhere. Walls are placed first, the bake comes second and soldiers last, because the bake
 * marks whatever boxes exist at that moment.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/RigParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/HumanoidAi.h"
#include "game/services/SoundManager.h"
#include "tests/game/ai/AiFixtures.h"
#include "tests/game/gameplay/GameplayFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::HumanoidAi;

namespace {

// Counts the copies its template has built.
struct Spawned {
    int count = 0;
};

// Distance on the ground plane: height is left out, so a difference in pivot height between
// soldier and robot does not count towards the range.
float flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Members are destroyed in reverse order, so the forms go before the world they were built in. The
// blood counter is shared because the prefab's builder keeps its own hold on it.
struct HumanoidAiTest : ::testing::Test {
    engine::testing::TestWorld tw;
    std::unique_ptr<gameplay_test::Forms> forms;
    std::shared_ptr<Spawned> blood = std::make_shared<Spawned>();

    void SetUp() override { forms = std::make_unique<gameplay_test::Forms>(); }

    // Marks the ground (and any walls built so far) walkable around and bakes the mesh; the player's forms
    // are tagged as the game tags them.
    void bake() {
        // Boxes attached to a rigidbody are passed over, so that movable bodies are not marked as
        // fixed parts of the mesh.
        for (auto* box : findObjectsOfType<BoxCollider>())
            if (!box->attachedRigidbody()) box->setNavigationStatic(true);
        ASSERT_TRUE(NavigationWorld::current().bake());
        // The soldier looks for the tag Player, and a test may change the form midway, so robots
        // and bikes are both tagged up front.
        for (auto* r : forms->robots)
            r->setTag("Player");
        for (auto* b : forms->bikes)
            b->setTag("Player");
    }

    // The humanoid rig goes on before the AI is wired, because the head is looked up by name among
    // the rig's nodes.
    HumanoidAi* soldier(glm::vec3 at) {
        auto* go = ai_test::standingBody("Enemy1", at, "Enemy");
        content::common::RigBodies::humanoid(go);
        go->addComponent<NavMeshAgent>()->setStoppingDistance(2.f);
        go->addComponent<AudioSource>();
        auto* ai = go->addComponent<HumanoidAi>();
        ai->tagToDetect = "Player";
        ai->head = rig::findNode(go->transform(), "head");
        auto* muzzle = rig::makeBone("muzzle", go->transform(), {0.2f, 1.4f, 0.6f});
        ai->muzzleFlash = {muzzle};
        ai->bulletSpwnPoint = {muzzle};
        auto counter = blood;
        // The builder captures the shared counter by value and not the fixture, so the count stays
        // valid for as long as a copy of the prefab exists.
        ai->bloodParticle = Prefab("blood", [counter] {
            ++counter->count;
            return GameObject::create("blood");
        });
        ai->bloodParticlePosition = go->transform();
        return ai;
    }
    Transform* robot() const { return forms->robots[0]->transform(); }
};

} // namespace

TEST_F(HumanoidAiTest, WalksUpToAPlayerOutOfSightThenStopsAndFires) {
    // a wall between the soldier and the robot: it must walk round it
    kits_test::staticBox("wall", {0, 2, -7.5f}, {6, 4, 1});
    bake();
    auto* ai = soldier({0, 0, -15});
    tw.frames(1);
    // One second is enough to pick a target and set off but not to get round the 6 m wide wall,
    // hence walking without detection.
    tw.advance(1.0);
    EXPECT_EQ(ai->target.get(), robot());
    EXPECT_EQ(ai->animatorStae, "walk");
    EXPECT_FALSE(ai->detect);
    EXPECT_TRUE(ai->getComponent<Animator>()->getBool("walk"));
    const float start = flat(ai->transform()->position(), robot()->position());
    // Runs for at most 10 s in steps of 0.1 s and stops at the first shot, so the checks below see
    // the soldier just as it opens fire.
    for (int k = 0; k < 100 && ai->shotsFired() == 0; ++k)
        tw.advance(0.1);
    ASSERT_GT(ai->shotsFired(), 0) << "never opened fire";
    EXPECT_TRUE(ai->detect);
    EXPECT_EQ(ai->animatorStae, "shoot");
    const float d = flat(ai->transform()->position(), robot()->position());
    EXPECT_LT(d, 10.f);
    EXPECT_LT(d, start);
    EXPECT_TRUE(ai->agent->isStopped());
    EXPECT_TRUE(ai->getComponent<Animator>()->getBool("shoot"));
    // it faces the robot
    const glm::vec3 to = glm::normalize(robot()->position() - ai->transform()->position());
    // A dot product above 0.95 allows about 18 degrees of error. Height is dropped after
    // normalizing, so a target at another height makes the check slightly stricter.
    EXPECT_GT(glm::dot(ai->transform()->forward(), glm::vec3(to.x, 0, to.z)), 0.95f);
}

TEST_F(HumanoidAiTest, AHitWithFollowOnHitFiresBackFromBeyondEveryRange) {
    bake();
    for (bool follow : {true, false}) {
        // At 30 m the soldier stays idle by itself, so a shot can come from the hit alone.
        auto* ai = soldier({follow ? 4.f : -4.f, 0, 30});
        ai->ifFollowOnHit = follow;
        tw.frames(1);
        tw.advance(0.5);
        EXPECT_EQ(ai->animatorStae, "idle") << follow;
        ai->gameObject()->sendMessage("TakeDamage", 10);
        tw.advance(0.5);
        EXPECT_EQ(ai->currentHealth, 90);
        EXPECT_EQ(ai->shotsFired() > 0, follow);
        EXPECT_EQ(ai->animatorStae, follow ? "shoot" : "idle");
        // Takes this soldier out of play before the next pass builds its own.
        ai->gameObject()->setActive(false);
    }
    // The second soldier fired nothing, so the robot's lost health is the first one's work.
    EXPECT_LT(forms->robot()->currentHealth, forms->robot()->maxHealth) << "the fire landed";
}

TEST_F(HumanoidAiTest, DeathPaysAndCriesOnceHoweverOftenTheBodyIsHit) {
    bake();
    auto* soundObject = GameObject::create("SoundManager");
    auto* sounds = soundObject->addComponent<game::SoundManager>();
    sounds->effects = soundObject->addComponent<AudioSource>();
    sounds->maleDeathSounds = {std::make_shared<AudioClip>("maleDeath", "maleDeath.wav")};
    sounds->femaleDeathSounds = {std::make_shared<AudioClip>("femaleDeath", "femaleDeath.wav")};
    // Starting from 40 coins, the 140 expected below means one payment of 100; paying twice would
    // give 240.
    PlayerPrefs::setInt("Coins", 40);
    auto* level = ai_test::killCounter(2);
    auto* ai = soldier({0, 0, 15});
    tw.frames(1);
    tw.advance(0.5);
    ASSERT_EQ(ai->animatorStae, "walk");
    ai->TakeDamage(60);
    EXPECT_EQ(blood->count, 1) << "blood for a hit that leaves it standing";
    ai->gameObject()->sendMessage("TakeDamage", 40.5f); // a ram sends floating amounts
    // The first hit left 40 of 100 health and the ram used that up, so these three land on a dead
    // body and must add no blood, coins, cries or kills.
    for (int k = 0; k < 3; ++k)
        ai->TakeDamage(25);
    EXPECT_EQ(blood->count, 1);
    EXPECT_TRUE(ai->isDead);
    EXPECT_EQ(PlayerPrefs::getInt("Coins"), 140);
    EXPECT_EQ(tw.audio().timesPlayed("maleDeath"), 1);
    EXPECT_EQ(tw.audio().timesPlayed("femaleDeath"), 0);
    EXPECT_EQ(level->remaningEnemies, 1);
    EXPECT_TRUE(ai->getComponent<Animator>()->getBool("dead"));
    // a fallen soldier no longer walks or turns
    const glm::vec3 lying = ai->transform()->position();
    tw.advance(1.0);
    EXPECT_LT(glm::length(ai->transform()->position() - lying), 0.05f);
}

TEST_F(HumanoidAiTest, PicksUpTheNewFormTheFrameAfterTheOldOneIsPutAway) {
    bake();
    auto* ai = soldier({0, 0, 12});
    tw.frames(2);
    ASSERT_EQ(ai->target.get(), robot());
    forms->manager->TransFormToBike(false);
    // A single frame is the limit under test: the target must have changed by the end of it.
    tw.frames(1);
    EXPECT_EQ(ai->target.get(), forms->manager->GetCurrentPlayer());
    EXPECT_EQ(ai->target.get(), forms->bikes[0]->transform());
}

TEST_F(HumanoidAiTest, HandsFollowTheirTargetsOnlyWhileAlive) {
    bake();
    auto* ai = soldier({0, 0, 30});
    auto* grip = rig::makeBone("grip", ai->transform(), {0.1f, 1.3f, 0.5f});
    ai->leftHandIk = grip;
    ai->rightHandIk = grip;
    // Both hands have a target but just the left one is switched on, so the right hand's zero
    // weight must come from its flag and not from a missing grip.
    ai->useIK = ai->useLeftIk = true;
    tw.frames(2);
    auto* animator = ai->getComponent<Animator>();
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftHand), 1.f);
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0.f) << "right hand not asked for";
    EXPECT_LT(glm::length(animator->getIKPosition(AvatarIKGoal::LeftHand) - grip->position()), 1e-4f);
    ai->TakeDamage(1000);
    tw.frames(1);
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);
}

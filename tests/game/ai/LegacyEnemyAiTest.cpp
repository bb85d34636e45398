/*
 * Checks the LegacyEnemyAi soldier, whose body is moved by named LegacyAnimation clips instead of
 * the Animator. The fixture bakes a bare ground and stands a tagged player with a damage log at
 * the origin; a helper then adds soldiers at chosen distances. Most expectations follow from that
 * distance: 8 m is close enough to shoot, about 16 m makes it walk and 30 m leaves it idle.
 */
#include <gtest/gtest.h>

#include "content/common/RigBodies.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/LegacyEnemyAi.h"
#include "tests/game/ai/AiFixtures.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using game::LegacyEnemyAi;

namespace {

struct LegacyEnemyAiTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* player = nullptr;

    void SetUp() override {
        kits_test::ground()->getComponent<BoxCollider>()->setNavigationStatic(true);
        // The mesh is baked before any body is placed, so it is made from the ground alone.
        ASSERT_TRUE(NavigationWorld::current().bake());
        player = ai_test::standingBody("Car", {0, 0, 0}, "Player");
        player->addComponent<ai_test::DamageLog>();
    }

    LegacyEnemyAi* soldier(glm::vec3 at) {
        auto* go = ai_test::standingBody("Enemy1", at, "Enemy");
        content::common::RigBodies::humanoid(go);
        go->getComponent<Animator>()->setEnabled(false); // the clips drive the rig
        auto* clips = go->addComponent<LegacyAnimation>();
        // The left name is the one the AI asks for, the right one the motion it plays: shootRocket
        // runs the shoot motion. Spelling out the first std::pair fixes the element type for the
        // two bare entries.
        for (auto [clip, motion] : {std::pair{"walk", "walk"}, {"idle", "idle"}, {"shootRocket", "shoot"}})
            clips->addClip({clip, motion});
        clips->addClip({"death", "dead", 0.9f, WrapMode::ClampForever});
        go->addComponent<NavMeshAgent>()->setStoppingDistance(2.f);
        auto* ai = go->addComponent<LegacyEnemyAi>();
        ai->animType = game::AnimationType::Legacy;
        ai->tagToDetect = "Player";
        // This value is also what the soldier loses per hit, as the hit test below shows.
        ai->damage = 25;
        ai->head = rig::findNode(go->transform(), "head");
        auto* muzzle = rig::makeBone("muzzle", go->transform(), {0.2f, 1.4f, 0.6f});
        ai->muzzleFlash = {muzzle};
        ai->bulletSpwnPoint = {muzzle};
        return ai;
    }
};

} // namespace

TEST_F(LegacyEnemyAiTest, SeesEveryFrameAndPlaysItsClipsByName) {
    // in sight from the first frame: no two-second wait before it opens fire
    auto* ai = soldier({0, 0, 8});
    tw.frames(2);
    EXPECT_EQ(ai->target.get(), player->transform()) << "found by its tag";
    EXPECT_TRUE(ai->detect);
    EXPECT_EQ(ai->animatorStae, "shoot");
    EXPECT_TRUE(ai->animLegacy->isPlaying("shootRocket"));
    // Two frames hold exactly one shot: it fires at once and does not repeat on the following
    // frame.
    EXPECT_EQ(player->getComponent<ai_test::DamageLog>()->applied.size(), 1u);
    // out of range it walks up, playing the walk clip
    auto* far = soldier({6, 0, 15});
    // From (6, 0, 15) the player at the origin is about 16.2 m away, too far to shoot but near
    // enough to approach.
    tw.frames(2);
    EXPECT_EQ(far->animatorStae, "walk");
    EXPECT_TRUE(far->animLegacy->isPlaying("walk"));
}

TEST_F(LegacyEnemyAiTest, EachHitCostsItsOwnDamageAndAHitDoesNotMakeItFireBack) {
    auto* ai = soldier({0, 0, 30});
    tw.frames(2);
    EXPECT_EQ(ai->animatorStae, "idle");
    // The message carries 1000, yet health goes from 100 to 75, the soldier's own damage of 25.
    ai->gameObject()->sendMessage("TakeDamage", 1000);
    EXPECT_EQ(ai->currentHealth, 75) << "the amount carried does not count";
    tw.frames(10);
    EXPECT_EQ(ai->animatorStae, "idle");
    EXPECT_EQ(ai->shotsFired(), 0);
    // Three more hits take 75 down through 50 and 25 to 0, which already counts as dead.
    for (int k = 0; k < 3; ++k)
        ai->TakeDamage();
    EXPECT_TRUE(ai->isDead);
    EXPECT_TRUE(ai->animLegacy->isPlaying("death"));
}

TEST_F(LegacyEnemyAiTest, KeepsAHandedTargetWhileItIsActive) {
    // Left untagged so that the search by tag cannot find it; the soldier can hold it as a target
    // just because it was handed over.
    auto* decoy = ai_test::standingBody("Robot", {3, 0, 25}, "Untagged");
    auto* ai = soldier({0, 0, 30});
    ai->SetTarget(decoy->transform());
    tw.frames(2);
    EXPECT_EQ(ai->target.get(), decoy->transform());
    decoy->setActive(false);
    // With the decoy inactive, one frame is enough to fall back to the body found by its tag.
    tw.frames(1);
    EXPECT_EQ(ai->target.get(), player->transform());
}

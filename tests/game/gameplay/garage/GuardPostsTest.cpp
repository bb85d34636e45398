/*
 * Posts two soldiers around a player at the origin and checks which posts are taken, which way the
 * soldiers face and how a fallen one is replaced. The spawn callback stands in for the real
 * soldier and records each one, so the order of the vector is the order of spawning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/Enemy.h"
#include "game/gameplay/garage/GuardPosts.h"
#include "tests/game/gameplay/garage/GarageFormsFixture.h"

using engine::GameObject;

TEST(GuardPostsTest, SoldiersTakeTheNearestPostsOutOfReachAndTheFallenAreReplaced) {
    engine::testing::TestWorld tw;
    garageplay_test::GarageForms forms(1); // the car at the origin
    std::vector<GameObject*> spawned;
    auto* holder = GameObject::create("Soldiers");
    holder->setActive(false);
    auto* posts = holder->addComponent<game::GuardPosts>();
    // Listed out of order so that list order cannot pass for distance: 30 is skipped, then 60 and
    // 100 are taken before 200.
    posts->posts = {{0, 0, 30}, {0, 0, 200}, {0, 0, 60}, {0, 0, 100}};
    posts->count = 2;
    posts->spawn = [&](int number, const glm::vec3& at, const glm::quat& facing) {
        auto* s = GameObject::create("Soldier " + std::to_string(number));
        s->transform()->setPositionAndRotation(at, facing);
        s->addComponent<game::Enemy>();
        spawned.push_back(s);
        return s;
    };
    holder->setActive(true);
    tw.frames(2);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0]->transform()->position(), glm::vec3(0, 0, 60)) << "30 m is too near the player";
    EXPECT_EQ(spawned[1]->transform()->position(), glm::vec3(0, 0, 100));
    // A dot product above 0.99 allows about 8 degrees off the straight line to the player.
    EXPECT_GT(glm::dot(spawned[0]->transform()->forward(), glm::vec3(0, 0, -1)), 0.99f)
        << "facing the player";
    EXPECT_EQ(posts->onGuard(), 2);

    // Death alone lowers the count at the next frame; no replacement has come yet.
    spawned[0]->getComponent<game::Enemy>()->isDead = true;
    tw.frames(1);
    EXPECT_EQ(posts->onGuard(), 1);
    spawned[0]->setActive(false); // the body has dropped out of sight
    tw.advance(posts->respawnDelay - 1);
    EXPECT_EQ(spawned.size(), 2u);
    // The two waits add up to half a second more than respawnDelay.
    tw.advance(1.5);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[2]->transform()->position(), glm::vec3(0, 0, 60)) << "the freed post first";
    EXPECT_EQ(posts->onGuard(), 2);
}

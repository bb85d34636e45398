/*
 * Checks how StreetLifeRecycler keeps a fixed number of street objects around a moving player by
 * moving existing ones instead of building more. The Street helper replaces the focus and sight
 * callbacks with simple rules along the x axis, so whether a point is in view comes down to
 * comparing two x values. Tests move the player, trigger a recycle and look at where the members
 * went, how many were built and which sleep. The last test leaves Street aside and asks the real
 * camera check.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/StreetLifeRecycler.h"

using namespace engine;
using engine::testing::TestWorld;
using game::StreetLifeRecycler;
using game::StreetSpot;

namespace {

// A street along x with a spot every 10 m, a player on it who sees everything ahead (+x) of them, and one
// pool of plain members on it.
struct Street {
    // Declared first so that the world exists before the constructor creates objects in it, and is
    // torn down after the other members.
    TestWorld tw;
    GameObject* player = nullptr;
    StreetLifeRecycler* life = nullptr;
    int built = 0;

    // By default spots run from -600 to 1200 inclusive, 181 of them. A shorter street leaves the
    // player without spots in reach.
    explicit Street(int count, float from = -600, float to = 1200) {
        player = GameObject::create("Player");
        life = GameObject::create("StreetLife")->addComponent<StreetLifeRecycler>();
        // The callbacks hold this, so a Street has to stay where it was constructed and must not
        // be copied or moved.
        life->focus = [this] { return player->transform(); };
        life->inSight = [this](const glm::vec3& p) { return p.x > x(); };
        StreetLifeRecycler::Pool pool;
        pool.name = "Cars";
        pool.count = count;
        pool.spacing = 8; // spots are 10 m apart: any free one will do
        pool.prefab = Prefab("Car", [this] {
            ++built;
            return GameObject::create("Car");
        });
        pool.spent = [](const GameObject* g) { return g->tag() == "Wrecked"; };
        for (float at = from; at <= to; at += 10)
            pool.spots.push_back({{at, 0, 0}, 90.f});
        // The pool is copied in; from here on pool() reaches the live one, and changes to the
        // local would have no effect.
        life->pools.push_back(pool);
    }
    float x() const { return player->transform()->position().x; }
    StreetLifeRecycler::Pool& pool() { return life->pools.front(); }
    std::vector<GameObject*> members() {
        std::vector<GameObject*> out;
        // Entries whose object has been destroyed read as null and are left out.
        for (auto& m : pool().members)
            if (m) out.push_back(m.get());
        return out;
    }
    float distance(const GameObject* g) const {
        return glm::distance(g->transform()->position(), player->transform()->position());
    }
    // Recycles at once, so a test sees the result of the move without stepping a frame.
    void moveTo(float at) {
        player->transform()->setPosition({at, 0, 0});
        life->recycle();
    }
};

} // namespace

TEST(StreetLifeRecyclerTest, FillsItsPoolsRoundThePlayerSpacedOut) {
    Street s(6);
    // Set before the first frame, because that is when the pool is filled. With spots 10 m apart,
    // a spacing of 25 works out to at least 30 m between neighbours.
    s.pool().spacing = 25;
    s.tw.frames(1);
    const auto members = s.members();
    ASSERT_EQ(members.size(), 6u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_GE(s.distance(members[i]), s.life->firstMin);
        EXPECT_LE(s.distance(members[i]), s.life->spawnMax);
        // Comparing with earlier members alone covers each pair once.
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_GE(glm::distance(members[i]->transform()->position(), members[k]->transform()->position()),
                      s.pool().spacing);
    }
    s.life->recycle();
    EXPECT_EQ(s.built, 6) << "a full pool builds nothing more";
}

TEST(StreetLifeRecyclerTest, MembersLeftBehindOutOfSightComeBackInReachAndOutOfSightOnesInViewStay) {
    Street s(6);
    s.tw.frames(1);
    // one member far ahead, where the player can see it
    GameObject* ahead = s.members().front();
    // Placed by hand. With the player at 30 it is 220 m ahead and in view; with the player at 400
    // it is 150 m behind.
    ahead->transform()->setPosition({250, 0, 0});
    s.moveTo(30);
    EXPECT_EQ(ahead->transform()->position().x, 250.f) << "nothing vanishes in front of the player";
    s.moveTo(400);
    EXPECT_EQ(s.built, 6) << "the same members are moved, not new ones made";
    for (GameObject* m : s.members()) {
        const float d = s.distance(m);
        if (m == ahead) continue; // now within reach again
        EXPECT_GE(d, s.life->spawnMin);
        EXPECT_LE(d, s.life->spawnMax);
        // The same limit as the sight rule: a point counts as seen when its x is greater than the
        // player's.
        EXPECT_LE(m->transform()->position().x, s.x()) << "nothing appears in view";
    }
}

TEST(StreetLifeRecyclerTest, SpentAndGoneMembersAreReplacedAndLentOnesLeftAlone) {
    Street s(4);
    s.tw.frames(1);
    auto members = s.members();
    // A Ref reads as null once its object is destroyed, which is what the check for the cleared
    // wreck relies on.
    Ref<GameObject> wreck(members[0]);
    wreck->setTag("Wrecked");
    wreck->transform()->setPosition({-20, 0, 0}); // behind the player, out of sight
    destroy(members[1]);
    // Lets the destruction take effect before recycling; the second frame below does the same for
    // the wreck the recycler removes.
    s.tw.frames(1);
    s.life->recycle();
    s.tw.frames(1);
    EXPECT_FALSE(wreck) << "a spent member is cleared away";
    EXPECT_EQ(s.members().size(), 4u);
    // Four built at the start plus one for the wreck and one for the destroyed member.
    EXPECT_EQ(s.built, 6);

    GameObject* lent = s.life->lend("Cars", {{500, 0, 0}, 90.f});
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->transform()->position(), glm::vec3(500, 0, 0));
    EXPECT_TRUE(s.life->isLent(lent));
    // The lent car is now 400 m behind and out of sight, which would get an ordinary member moved.
    s.moveTo(900);
    EXPECT_EQ(lent->transform()->position(), glm::vec3(500, 0, 0)) << "a chase keeps its car";
    s.life->giveBack(lent);
    // The player does not move here; the call is made for the recycle it triggers.
    s.moveTo(900);
    EXPECT_LE(s.distance(lent), s.life->spawnMax) << "given back, it rejoins the traffic";
    EXPECT_EQ(s.life->lend("Trams", {}), nullptr);
}

TEST(StreetLifeRecyclerTest, WithNoFreeSpotInReachMembersSleepUntilOneIsThere) {
    // Spots end at x 100, so from 1000 the nearest one is 900 m away.
    Street s(3, -100, 100);
    s.tw.frames(1);
    s.moveTo(1000);
    for (GameObject* m : s.members())
        EXPECT_FALSE(m->activeSelf()) << "far from every spot it sleeps instead of piling up";
    // From 200 the spots lie 100 to 300 m behind the player, out of view, so sleepers can wake
    // there.
    s.moveTo(200);
    for (GameObject* m : s.members()) {
        EXPECT_TRUE(m->activeSelf());
        EXPECT_LT(m->transform()->position().x, 200.f);
    }
}

TEST(StreetLifeRecyclerTest, TheCameraSeesWhatIsInFrontAndNotBehindABuilding) {
    TestWorld tw;
    auto* cam = GameObject::create("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform()->setPosition({0, 1.5f, 0});
    auto* building = GameObject::create("Building");
    building->transform()->setPosition({0, 10, 30});
    // The box spans x -5 to 5, z 25 to 35 and heights 0 to 20, so it cuts the line from the camera
    // to the point 60 m straight ahead.
    building->addComponent<BoxCollider>()->setSize({10, 20, 10});
    auto* bus = GameObject::create("Bus");
    bus->transform()->setPosition({20, 1.5f, 30});
    bus->addComponent<BoxCollider>()->setSize({3, 3, 10});
    bus->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* life = GameObject::create("StreetLife")->addComponent<StreetLifeRecycler>();
    tw.frames(2);
    struct Case {
        const char* where;
        glm::vec3 p;
        bool seen;
    };
    for (const Case& c :
         {Case{"in the open ahead", {-20, 0, 60}, true}, Case{"behind the building", {0, 0, 60}, false},
          Case{"behind a bus", {20, 0, 60}, true}, Case{"behind the camera", {0, 0, -40}, false},
          Case{"beyond the fog", {0, 0, 400}, false}})
        EXPECT_EQ(life->cameraSees(c.p), c.seen) << c.where;
}

/*
 * Checks the pieces of city scenery that live without the player: breakable props, looping
 * traffic, the choice of a route and the random placing of street objects. The tests build their
 * scene in a TestWorld, run it by whole frames or by seconds, and then read the state the
 * components left behind. Time passes only through those calls, so the waits are picked to fall
 * just before or just after a deadline. Objects expected to disappear are held through Ref, which
 * tests false once the object is destroyed, where a raw pointer would dangle.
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
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/AliveCityManager.h"
#include "game/ai/DestroyableStaticObject.h"
#include "game/ai/SimpleWayPointMovement.h"
#include "game/ai/VehicleWayPointContainerList.h"
#include "game/services/ZunAnalyticsManager.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Makes a bare object that serves as a waypoint, route or spawn point and returns its transform,
// the form in which these components take their points.
Transform* pointAt(const std::string& name, glm::vec3 at) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(at);
    return go->transform();
}

// A kiosk: a body of its own with two loose panels and a sign as its first child.
struct Kiosk {
    // Raw pointer, good only until the prop is removed. A test that outlives the prop takes its
    // own Ref first.
    GameObject* root = nullptr;
    GameObject* sign = nullptr;
    // Held as Ref because the pieces are destroyed during a test while the vector is still being
    // read.
    std::vector<Ref<GameObject>> panels;
    game::DestroyableStaticObject* prop = nullptr;

    explicit Kiosk(glm::vec3 at) {
        root = GameObject::create("Kiosk");
        root->transform()->setPosition(at);
        root->addComponent<BoxCollider>()->setSize({2, 2, 2});
        root->addComponent<Rigidbody>()->setMass(50);
        root->addComponent<MeshRenderer>(PrimitiveMesh::Box, glm::vec4(0.8f, 0.7f, 0.2f, 1));
        // The sign is parented before the panels, which makes it the first child. The visibility
        // test relies on that order, since the prop shows and hides its first child.
        sign = GameObject::create("sign");
        sign->transform()->setParent(root->transform(), false);
        for (int i = 0; i < 2; ++i) {
            auto* panel = GameObject::create("panel" + std::to_string(i));
            panel->transform()->setParent(root->transform(), false);
            panel->transform()->setLocalPosition({i == 0 ? -0.8f : 0.8f, 1.2f, 0});
            panel->addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
            panels.push_back(panel);
        }
        // The prop component goes on last, when the body, renderer and children it works on are
        // already in place.
        prop = root->addComponent<game::DestroyableStaticObject>();
    }
};

} // namespace

TEST(DestroyableStaticObjectTest, APropStruckByTheCarBlackensBreaksAndIsGoneEightSecondsLater) {
    TestWorld tw;
    kits_test::ground();
    auto* analytics = GameObject::create("ZunAnalyticsManager")->addComponent<game::ZunAnalyticsManager>();
    int reports = 0;
    // Only the one event is counted, so other analytics sent during the test cannot disturb the
    // totals. The observer holds the counter by reference.
    analytics->setObserver([&](const game::AnalyticsEvent& e) {
        if (e.eventName == "Ambient" && e.parameterName == "CarDestroyed") ++reports;
    });
    Kiosk kiosk({0, 1, 10});
    auto* car = GameObject::create("PlayerCar");
    car->setTag("Player");
    car->transform()->setPosition({0, 1, 0});
    car->addComponent<BoxCollider>()->setSize({1.8f, 1.2f, 4});
    auto* body = car->addComponent<Rigidbody>();
    body->setMass(1200);
    // Without gravity the car keeps its height and speed across the gap instead of dropping and
    // dragging on the ground. The boxes start 10 - 1 - 2 = 7 m apart, about half a second at 15
    // m/s.
    body->setUseGravity(false);
    tw.frames(2);
    EXPECT_TRUE(kiosk.root->getComponent<Rigidbody>()->isKinematic()) << "a prop stands still until struck";
    body->setVelocity({0, 0, 15});
    // Taken before the strike, so the removal can be seen later without touching the raw pointer.
    Ref<GameObject> root(kiosk.root);
    bool struck = false;
    // Stops at the first frame that shows the strike, so the waits below count from that moment.
    // The frame limit ends the loop if the car never arrives.
    for (int f = 0; f < 120 && !struck; ++f) {
        tw.frames(1);
        // The kiosk starts with a red value of 0.8, so exactly 0 can only come from the
        // blackening.
        struck = kiosk.root->getComponent<MeshRenderer>()->material().color.r == 0.f;
    }
    ASSERT_TRUE(struck) << "the strike blackens it";
    // The pieces must still exist here, because the next check goes through the first of them.
    for (auto& p : kiosk.panels)
        ASSERT_TRUE(p);
    EXPECT_NE(kiosk.panels[0]->transform()->parent(), kiosk.root->transform())
        << "its pieces fly on their own";
    tw.advance(3.1);
    for (auto& p : kiosk.panels)
        EXPECT_FALSE(p) << "pieces are gone 3 s later";
    EXPECT_TRUE(root);
    EXPECT_EQ(reports, 0);
    // 3.1 + 5.0 = 8.1 s after the strike, just past the removal. The report count goes from 0 to 1
    // within this same stretch, so the event is not sent at the strike itself.
    tw.advance(5.0);
    EXPECT_FALSE(root) << "the prop is removed 8 s after the strike";
    EXPECT_EQ(reports, 1);
}

TEST(DestroyableStaticObjectTest, ItsFirstChildShowsOnlyWhileAFormIsNearCheckedEveryThreeSeconds) {
    TestWorld tw;
    Kiosk kiosk({0, 0, 0});
    auto* robot = GameObject::create("Robot");
    robot->transform()->setPosition({0, 0, 50});
    kiosk.prop->toFollow.push_back(robot);
    // The first check has run by now and found the robot 50 m away, which hides the sign.
    tw.frames(2);
    EXPECT_FALSE(kiosk.sign->activeSelf());
    robot->transform()->setPosition({0, 0, 29});
    tw.advance(1.0);
    EXPECT_FALSE(kiosk.sign->activeSelf()) << "not before the next check";
    // 1.0 + 2.1 = 3.1 s since the robot moved, enough to include the next check. At 29 m the robot
    // counts as near.
    tw.advance(2.1);
    EXPECT_TRUE(kiosk.sign->activeSelf());
    // 31 m is just too far, so together with the 29 m above this pins the limit to between the
    // two.
    robot->transform()->setPosition({0, 0, 31});
    tw.advance(3.0);
    EXPECT_FALSE(kiosk.sign->activeSelf());
}

TEST(SimpleWayPointMovementTest, RoundTheLoopAndBackToTheFirstAndAShortRouteWaits) {
    TestWorld tw;
    auto* boat = GameObject::create("Boat");
    auto* move = boat->addComponent<game::SimpleWayPointMovement>();
    move->speed = 10;
    move->carWayPoints = {pointAt("w0", {0, 0, 10}), pointAt("w1", {10, 0, 10}), pointAt("w2", {10, 0, 0})};
    tw.frames(1);
    // Records the target index only when it changes. The boat starts at the origin heading for 0;
    // reaching w0 gives 1, w1 gives 2, w2 wraps to 0, and w0 again gives 1, a trip of about 10 +
    // 10 + 10 + 14 = 44 m.
    std::vector<int> visited;
    for (int f = 0; f < 600; ++f) {
        tw.frames(1);
        if (visited.empty() || visited.back() != move->currentWayPoint())
            visited.push_back(move->currentWayPoint());
        if (visited.size() == 5) break;
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
    // With no waypoints there is nowhere to go, and with one there is no loop. The single point
    // lies half a metre off, so a cart that drove to it would fail the exact position check.
    for (std::size_t points : {std::size_t{0}, std::size_t{1}}) {
        auto* cart = GameObject::create("Cart");
        cart->transform()->setPosition({5, 0, 5});
        auto* wait = cart->addComponent<game::SimpleWayPointMovement>();
        if (points == 1) wait->carWayPoints = {pointAt("only", {5, 0, 5.5f})};
        tw.advance(1.0);
        EXPECT_EQ(cart->transform()->position(), glm::vec3(5, 0, 5)) << points << " waypoints";
        EXPECT_EQ(cart->transform()->rotation(), glm::quat(1, 0, 0, 0)) << "and does not spin";
    }
}

TEST(VehicleWayPointContainerListTest, TheClosestLiveRouteWinsAndTheEarlierOneWinsATie) {
    TestWorld tw;
    auto* car = pointAt("car", {0, 0, 0});
    auto* gone = pointAt("gone", {0, 0, 1});
    // The destroyed route is the nearest at 1 m and comes first, so it would win if dead entries
    // were not skipped. East and west are both 5 m away, which leaves the order in the list to
    // decide.
    std::vector<Ref<Transform>> routes{gone, pointAt("east", {5, 0, 0}), pointAt("west", {-5, 0, 0})};
    destroy(gone->gameObject());
    // A frame passes so that the destruction has taken effect before the search.
    tw.frames(1);
    Transform* chosen = game::VehicleWayPointContainerList::GetClosestEnemy(routes, car);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->gameObject()->name(), "east");
    // The search also drops the dead entry from the caller's own list, which shrinks from three to
    // two.
    EXPECT_EQ(routes.size(), 2u);
    std::vector<Ref<Transform>> none;
    EXPECT_EQ(game::VehicleWayPointContainerList::GetClosestEnemy(none, car), nullptr);
}

TEST(AliveCityManagerTest, EveryFourthPointOutsideTheFirstBandGetsOneOfTheOtherTemplates) {
    TestWorld tw;
    // Counted inside the factories, so a count rises exactly when an object of that template is
    // made.
    int firsts = 0, seconds = 0;
    auto* city = GameObject::create("AliveCity")->addComponent<game::AliveCityManager>();
    // Order matters: the first template belongs to the first band, and the others are used for
    // every fourth miss. With just one other template, that fourth miss must give a bench.
    city->prefabsToSpawn = {Prefab("Barrel",
                                   [&] {
                                       ++firsts;
                                       return GameObject::create("Barrel");
                                   }),
                            Prefab("Bench", [&] {
                                ++seconds;
                                return GameObject::create("Bench");
                            })};
    city->setEnabled(false); // placed by hand below
    tw.frames(1);
    // a point whose draw falls in the first band puts a barrel 10 m to its side; draw by draw until the
    // fourth point that misses the band
    int misses = 0;
    // How many passes this takes depends on the random draws, since a pass that places a barrel
    // does not count as a miss.
    while (misses < 4) {
        auto* p = pointAt("p", {0, 0, 0});
        // One point per call means one draw per call, so the change in the barrel count tells
        // which way that draw went.
        city->pointsToTransformAt = {p};
        const int before = firsts;
        city->randomlySpawnBarrels();
        if (firsts == before) {
            ++misses;
            EXPECT_EQ(seconds, misses == 4 ? 1 : 0) << "miss " << misses;
            // j runs 1, 2, 3 and returns to 0 on the fourth miss. As it is compared with the
            // misses alone, barrels placed in between must leave it unchanged.
            EXPECT_EQ(city->j(), misses == 4 ? 0 : misses);
        }
    }
    ASSERT_GT(firsts + seconds, 0);
}

/*
 * Drives AI cars through a simulated world and judges them by where they end up: stopping for
 * obstacles, edging past, keeping to a loop, chasing a target and turning at a junction. A test
 * makes its TestWorld first, then the ground, then the car, and steps frames while it samples
 * position and heading. Behaviour that passes quickly, such as the closest approach or the worst
 * drift, is gathered frame by frame, since the final state would not show it. Times are often
 * given in terms of the driver's own patience, so they follow when that value changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "kits/vehicles/AiCarDriver.h"
#include "kits/vehicles/RaycastVehicle.h"
#include "kits/vehicles/VehicleSetup.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using kits::vehicles::AiCarDriver;
using kits::vehicles::RaycastVehicle;

namespace {

// A traffic car at `at` facing +z, on `route`.
struct Traffic {
    // Plain pointers that this struct never frees; they are usable while the world the car was
    // made in lasts.
    GameObject* go = nullptr;
    RaycastVehicle* car = nullptr;
    AiCarDriver* driver = nullptr;
    Traffic(glm::vec3 at, std::vector<glm::vec3> route) {
        go = GameObject::create("TrafficCar");
        // Starts a little above the ground, so the car drops onto its wheels in the first frames.
        go->transform()->setPosition(at + glm::vec3(0, 0.2f, 0));
        car = kits::vehicles::addCar(go);
        driver = go->addComponent<AiCarDriver>();
        driver->route = std::move(route);
    }
    float z() const { return go->transform()->position().z; }
};

// A solid body standing on the ground at `at`.
GameObject* obstacle(const std::string& tag, glm::vec3 at, float mass, bool kinematic) {
    auto* go = GameObject::create("Obstacle");
    go->setTag(tag);
    // Half the box's height of 1.6, so that the box reaches from the ground up to 1.6.
    go->transform()->setPosition(at + glm::vec3(0, 0.8f, 0));
    go->addComponent<BoxCollider>()->setSize({1.6f, 1.6f, 1.6f});
    auto* rb = go->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(kinematic);
    return go;
}

// Distance from `p` to the closed polyline `loop`, on the ground plane.
float offLoop(glm::vec3 p, const std::vector<glm::vec3>& loop) {
    // Stays at this huge value for an empty loop, which then counts as far away.
    float best = 1e9f;
    const glm::vec2 q(p.x, p.z);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // The modulo joins the last point back to the first, closing the loop.
        const glm::vec2 a(loop[i].x, loop[i].z),
            b(loop[(i + 1) % loop.size()].x, loop[(i + 1) % loop.size()].z);
        // Projects the point onto the segment and clamps to its ends. For a segment from (0, 0) to
        // (0, 20), the point (3, 10) gives t = 200 / 400 = 0.5 and a distance of 3; (3, -5) gives
        // -0.25, clamped to 0, so the distance is taken to the first end. Neighbouring points must
        // differ, as the squared length is the divisor.
        const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.f, 1.f);
        best = std::min(best, glm::length(q - (a + (b - a) * t)));
    }
    return best;
}

// Starts behind the cars, which are placed at z = 0, and ends far beyond the obstacles at 40 and
// 45.
const std::vector<glm::vec3> kStraight = {{0, 0, -50}, {0, 0, 400}};

} // namespace

TEST(AiCarDriverTest, WaitsBehindWhatIsInItsLaneWithoutBackingAwayAndDrivesOnWhenItIsGone) {
    struct Case {
        const char* what;
        std::string tag;
        float mass;
        bool kinematic;
        // The stopped car points the same way as the traffic, unlike the one in the next test,
        // which stands across the lane and is edged past in the end.
        float yaw; // the obstacle's heading; the car drives towards +z (0)
    };
    for (const Case& c :
         {Case{"the player", "Player", 80, true, 90}, Case{"a passer-by", "Civilian", 70, true, 90},
          Case{"a car stopped ahead in its lane", "Vehicle", 1200, false, 0}}) {
        SCOPED_TRACE(c.what);
        engine::testing::TestWorld tw;
        kits_test::ground();
        Traffic t({0, 0, 0}, kStraight);
        GameObject* in = obstacle(c.tag, {0, 0, 45}, c.mass, c.kinematic);
        in->transform()->setEulerAngles({0, c.yaw, 0});
        tw.advance(12.0);
        EXPECT_TRUE(t.driver->blocked());
        EXPECT_LT(std::abs(t.car->speed()), 0.3f);
        const float waited = t.z();
        EXPECT_GT(waited, 30.f) << "it comes up to the obstacle";
        // The limit works out at 41.1. The 0.8 is half the obstacle's depth, so the car's origin
        // must stay 3.1 or more short of its near face.
        EXPECT_LT(waited, 45.f - 0.8f - 2.1f - 1.f) << "and stops short of it";
        // Long enough for the patience to run out several times over: for these obstacles that
        // must not set the car moving.
        tw.advance(3 * t.driver->patience);
        EXPECT_NEAR(t.z(), waited, 0.3f) << "it neither creeps into it nor backs away";
        destroy(in);
        tw.advance(4.0);
        EXPECT_FALSE(t.driver->blocked());
        EXPECT_GT(t.z(), waited + 10.f) << "and drives on once the way is clear";
    }
}

TEST(AiCarDriverTest, ACarAcrossItsWayIsWaitedForAWhileThenEdgedPast) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    Traffic t({0, 0, 0}, kStraight);
    // another car stopped across the junction ahead (say, waiting for this one)
    GameObject* across = obstacle("Vehicle", {0, 0, 40}, 1200, false);
    across->transform()->setEulerAngles({0, 90, 0});
    // Negative means not blocked yet. The car starts at z = 0 and drives towards +z, so a real
    // reading is not negative, and the assertion after the loop catches a car that never stopped.
    float heldAt = -1;
    for (int f = 0; f < 60 * 12 && heldAt < 0; ++f) {
        tw.frames(1);
        if (t.driver->blocked()) heldAt = t.z();
    }
    ASSERT_GE(heldAt, 0.f);
    // Half the patience keeps this check inside the waiting time; the next advance brings the
    // total to one and a half times the patience plus 2, well past it.
    tw.advance(t.driver->patience * 0.5f);
    EXPECT_NEAR(t.z(), heldAt, 0.5f) << "it waits first";
    tw.advance(t.driver->patience + 2.0);
    EXPECT_GT(t.z(), heldAt + 1.f) << "then edges on, so two cars never wait for each other for ever";
}

TEST(AiCarDriverTest, LightJunkAndScenerySideOfTheLaneDoNotStopIt) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    Traffic t({0, 0, 0}, kStraight);
    obstacle("Untagged", {0, 0, 40}, 20, false);          // a loose box it shoves aside
    kits_test::staticBox("wall", {6, 2, 60}, {1, 4, 40}); // a kerbside wall beside the lane
    tw.advance(10.0);
    // The box stood at 40, so reaching 60 means the car went on through that spot.
    EXPECT_GT(t.z(), 60.f);
}

TEST(AiCarDriverTest, ARouteOfOnePointOrNoneWaitsInPlace) {
    for (std::size_t points : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(points);
        engine::testing::TestWorld tw;
        kits_test::ground();
        Traffic t({0, 0, 0}, points ? std::vector<glm::vec3>{{8, 0, 3}} : std::vector<glm::vec3>{});
        // Lets the car settle from its raised start before the reference position and heading are
        // taken.
        tw.frames(30);
        const glm::vec3 start = t.go->transform()->position();
        const glm::vec3 facing = t.go->transform()->forward();
        tw.advance(5.0);
        EXPECT_LT(glm::distance(t.go->transform()->position(), start), 0.2f);
        // A dot product of 0.999 allows a turn of about 2.5 degrees. The single point lies off to
        // one side, so steering towards it would show here.
        EXPECT_GT(glm::dot(t.go->transform()->forward(), facing), 0.999f) << "it does not circle the point";
    }
}

TEST(AiCarDriverTest, KeepsToItsLaneRoundTheCornersOfItsLoop) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    // a block's loop as the city lays them: corners with points in between
    std::vector<glm::vec3> loop;
    const glm::vec3 corners[] = {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}};
    // Each side gives its points at 0, 1/3 and 2/3, so a side of 60 has them at 0, 20 and 40. The
    // far corner is left to the next side, which keeps the 12 points free of duplicates.
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 3; ++s)
            loop.push_back(glm::mix(corners[k], corners[(k + 1) % 4], s / 3.f));
    Traffic t({0, 0, 2}, loop);
    float worst = 0;
    int wraps = 0, last = t.driver->nextWaypoint();
    for (int f = 0; f < 60 * 60 && wraps < 1; ++f) {
        tw.frames(1);
        worst = std::max(worst, offLoop(t.go->transform()->position(), loop));
        // The waypoint index climbs along the loop, so a drop, as from 11 to 0, marks the lap. The
        // frame limit ends the loop for a car that gets stuck.
        if (t.driver->nextWaypoint() < last) ++wraps;
        last = t.driver->nextWaypoint();
    }
    EXPECT_EQ(wraps, 1) << "a whole lap";
    EXPECT_LT(worst, 2.5f) << "never more than a little off its lane, corners included";
}

TEST(AiCarDriverTest, AChasingCarDoesNotStopForItsTarget) {
    engine::testing::TestWorld tw;
    kits_test::ground();
    // An empty route, so any driving comes from the target alone. The prey has the tag and
    // kinematic body that stopped a car on a route in the first test.
    Traffic t({0, 0, 0}, {});
    GameObject* prey = obstacle("Player", {0, 0, 40}, 80, true);
    t.driver->target = prey->transform();
    float nearest = 1e9f;
    for (int f = 0; f < 60 * 8; ++f) {
        tw.frames(1);
        // Keeps the closest approach, as the car may have moved off again by the last frame.
        nearest =
            std::min(nearest, glm::distance(t.go->transform()->position(), prey->transform()->position()));
    }
    EXPECT_LT(nearest, 3.5f) << "it rams it";
}

// Two blocks' loops meeting at a crossing: a car on the network turns onto the other loop there now and
// then, keeps to the roads of both, never turns back, and the same seed makes the same choices.
TEST(AiCarDriverTest, AtAJunctionItMayTurnOntoAnotherRouteAndTheSameSeedChoosesTheSame) {
    const auto square = [](float x0, float z0) {
        std::vector<glm::vec3> loop;
        const glm::vec3 corners[] = {{x0, 0, z0}, {x0, 0, z0 + 60}, {x0 + 60, 0, z0 + 60}, {x0 + 60, 0, z0}};
        for (int k = 0; k < 4; ++k)
            for (int s = 0; s < 3; ++s)
                loop.push_back(glm::mix(corners[k], corners[(k + 1) % 4], s / 3.f));
        return loop;
    };
    // the second block lies past the first one's far corner: the loops cross there only
    auto network = std::make_shared<const std::vector<std::vector<glm::vec3>>>(
        std::vector<std::vector<glm::vec3>>{square(0, 0), square(60, 60)});
    // reverse starts at 1, the largest dot product two headings can have, so that any sample can
    // lower it.
    struct Run {
        int turns = 0;
        float worst = 0, reverse = 1;
        glm::vec3 end{0};
    };
    const auto drive = [&](std::uint64_t seed) {
        engine::testing::TestWorld tw;
        // Seeded before the car exists, so that both runs of a seed draw from the same starting
        // state.
        engine::Random::initState(seed);
        kits_test::ground();
        Traffic t({0, 0, 2}, (*network)[0]);
        t.driver->network = network;
        Run run;
        glm::vec2 before(0, 1);
        for (int f = 0; f < 60 * 100; ++f) {
            tw.frames(1);
            const glm::vec3 p = t.go->transform()->position();
            // Being on either loop is fine, hence the smaller of the two distances; the worst such
            // value over the run is kept. The loops share the point (60, 60), where a change of
            // loop is possible.
            run.worst = std::max(run.worst, std::min(offLoop(p, (*network)[0]), offLoop(p, (*network)[1])));
            const glm::vec3 fwd = t.go->transform()->forward();
            const glm::vec2 now = glm::normalize(glm::vec2(fwd.x, fwd.z));
            // Compares headings 30 frames apart. A right-angled corner gives about 0 and turning
            // round gives about -1, so the limit of -0.5, or 120 degrees, lets corners pass but
            // not a reversal.
            if (f % 30 == 0) {
                run.reverse = std::min(run.reverse, glm::dot(before, now));
                before = now;
            }
        }
        run.turns = t.driver->turnsTaken();
        run.end = t.go->transform()->position();
        return run;
    };
    int turned = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const Run run = drive(seed);
        // Adds 1 for a seed that turned at least once; a single seed may go without turning, as
        // the check at the end asks for one among the three.
        turned += run.turns > 0;
        EXPECT_LT(run.worst, 3.f) << "seed " << seed << ": on the roads of its loops, turns included";
        EXPECT_GT(run.reverse, -0.5f) << "seed " << seed << ": never turned back in half a second";
        if (seed == 1) {
            const Run again = drive(seed);
            EXPECT_EQ(again.turns, run.turns);
            EXPECT_LT(glm::distance(again.end, run.end), 0.01f) << "the same seed drives the same way";
        }
    }
    EXPECT_GT(turned, 0) << "some seed turns at the crossing";
}

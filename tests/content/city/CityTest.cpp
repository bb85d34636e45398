/*
 * Checks the generated city and the sandbox scene by querying their layout, physics and navigation
 * mesh. The tests on the fixture share one built city, while those that compare seeds or walkers
 * create a world of their own for each run. Repeatability is tested by flattening positions into
 * lists of floats and comparing them exactly.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "content/city/City.h"
#include "content/sandbox/Sandbox.h"
#include "content/sandbox/Wanderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using namespace content::city;
using engine::testing::TestWorld;

namespace {

// State carries over between the tests of this suite: one that advances the shared world leaves it
// advanced for those that run after it. Tests that need their own world belong in another suite,
// so that it does not exist alongside this one.
class CityTest : public ::testing::Test {
protected:
    // one city for the whole suite: building and baking it takes a moment
    static void SetUpTestSuite() {
        // The world must exist before the scene is registered and loaded into it, and it lives
        // until the suite is torn down.
        tw = new TestWorld();
        SceneManager::registerScene("CityOnly", [] { buildCity(); });
        SceneManager::loadSceneNow("CityOnly");
    }
    static void TearDownTestSuite() {
        delete tw;
        tw = nullptr;
    }
    static const CityLayout& layout() { return City::find()->layout(); }
    static TestWorld* tw;
};
TestWorld* CityTest::tw = nullptr;

TEST(CityLayoutTest, SameSeedBuildsTheSameCity) {
    // Reduces a city to numbers: building count, greatest height, each named point and each
    // collider's position. The world is local, so it is gone before the next call builds its city.
    auto describe = [](std::uint64_t seed) {
        TestWorld w;
        CitySettings s;
        s.seed = seed;
        s.decorations = false;
        const CityLayout& l = buildCity(s)->getComponent<City>()->layout();
        std::vector<float> out{static_cast<float>(l.buildings), l.max.y};
        for (const auto& [name, pts] : l.points)
            for (const auto& p : pts)
                out.insert(out.end(), {p.x, p.y, p.z});
        for (auto* c : PhysicsWorld::current().colliders()) {
            const glm::vec3 p = c->transform()->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const auto a = describe(3);
    // Exact equality is intended, so a change in the order in which points or colliders are
    // created fails as well as a change in their positions.
    EXPECT_EQ(a, describe(3));
    EXPECT_NE(a, describe(4));
}

TEST_F(CityTest, EveryNamedSetIsThereAndOnTheStreets) {
    const auto* nav = &NavigationWorld::current();
    ASSERT_FALSE(nav->navMesh().empty());
    for (std::string_view set : {CitySets::playerSpawns, CitySets::levelSpawns, CitySets::missionSpawns,
                                 CitySets::reachPoints, CitySets::sidewalkPoints}) {
        // Each point must have navigation mesh within 1 unit, so that something placed there can
        // walk.
        const auto& pts = layout().pointSet(set);
        EXPECT_GE(pts.size(), 2u) << set;
        for (const auto& p : pts)
            EXPECT_TRUE(nav->samplePosition(p, 1.0f)) << set << " point off the mesh";
        // marker objects carry the same points
        auto* group = GameObject::find("City/SpawnPoints/" + std::string(set));
        ASSERT_TRUE(group) << set;
        EXPECT_EQ(group->transform()->childCount(), static_cast<int>(pts.size()));
    }
    for (std::string_view set : {CitySets::carRoutes, CitySets::patrolRoutes}) {
        // Routes are checked waypoint by waypoint; the stretches between waypoints are not
        // sampled.
        const auto& loops = layout().loopSet(set);
        ASSERT_GE(loops.size(), 2u) << set;
        for (const auto& loop : loops) {
            ASSERT_GE(loop.size(), 4u);
            for (const auto& p : loop)
                EXPECT_TRUE(nav->samplePosition(p, 1.0f)) << set << " waypoint off the mesh";
        }
    }
    // cars keep to the right-hand lane: the road's centre line is on their left
    auto nearest = [](const std::vector<float>& lines, float v) {
        float best = lines.front();
        for (float l : lines)
            if (std::abs(l - v) < std::abs(best - v)) best = l;
        return best;
    };
    for (const auto& loop : layout().loopSet(CitySets::carRoutes))
        for (std::size_t k = 0; k < loop.size(); ++k) {
            // The remainder joins the last waypoint to the first, because a route is a closed
            // loop.
            const glm::vec3 a = loop[k], b = loop[(k + 1) % loop.size()];
            const glm::vec3 d = glm::normalize(b - a);
            // Up crossed with the heading gives the right-hand side here: heading +z yields +x. A
            // car at x = 12 beside a road centred on x = 10 then has an offset of 2 to the right
            // and passes.
            const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), d);
            // A road running along x is identified by its z coordinate, and one running along z by
            // its x, so the heading decides which list of centre lines to search.
            const bool alongX = std::abs(d.x) > 0.99f;
            const glm::vec3 offset = alongX ? glm::vec3(0, 0, a.z - nearest(layout().roadZ, a.z))
                                            : glm::vec3(a.x - nearest(layout().roadX, a.x), 0, 0);
            EXPECT_GT(glm::dot(offset, right), 1.f) << "waypoint " << k << " drives on the left";
        }
    for (const auto& ship : layout().pointSet(CitySets::battleshipSpawns)) {
        EXPECT_GT(ship.z, layout().quayEdgeZ + 10) << "battleships float beyond the quay";
        // Casts down from 20 above the ship's point to 0.5 above it, and nothing may be in the
        // way.
        EXPECT_FALSE(Physics::lineCast(ship + glm::vec3(0, 20, 0), ship + glm::vec3(0, 0.5f, 0)))
            << "open water above";
    }
    EXPECT_FALSE(layout().pointSet(CitySets::rooftopSpawns).empty());
}

TEST_F(CityTest, BuildingsOfVariedHeightBlockShotsAndWalkers) {
    EXPECT_GT(layout().buildings, 40);
    EXPECT_GT(layout().max.y, 40.f);
    // a line along a road hits nothing; a line across a block hits a building
    const float roadZ = layout().roadZ[2];
    EXPECT_FALSE(
        Physics::lineCast({layout().roadX[1] + 8, 1.5f, roadZ}, {layout().roadX[2] - 8, 1.5f, roadZ}));
    // Casts one line through each cell of the road grid; `blocks` is counted in the inner loop's
    // step, so it ends as the number of cells.
    int blocked = 0, blocks = 0;
    for (std::size_t j = 0; j + 1 < layout().roadZ.size(); ++j)
        for (std::size_t i = 0; i + 1 < layout().roadX.size(); ++i, ++blocks) {
            // With roads at 0 and 100 this gives 30, clear of the middle of the block.
            const float z =
                layout().roadZ[j] * 0.7f + layout().roadZ[j + 1] * 0.3f; // inside a lot, off any alley
            // Runs from one road's centre line to the next, crossing the whole block at a height
            // of 5.
            auto hit = Physics::lineCast({layout().roadX[i], 5.f, z}, {layout().roadX[i + 1], 5.f, z});
            // The first hit must have a name starting with "Building"; a block where something
            // else is struck first does not count.
            if (hit && hit->collider->gameObject()->name().rfind("Building", 0) == 0) ++blocked;
        }
    // Leaves room for two blocks without a building on the line.
    EXPECT_GE(blocked, blocks - 2) << "all but the parks";
    // a walk from the player's start to the far corner goes round the blocks and arrives
    const glm::vec3 from = layout().pointSet(CitySets::playerSpawns).front();
    const glm::vec3 to = layout().pointSet(CitySets::reachPoints)[3];
    auto path = NavigationWorld::current().calculatePath(from, to);
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // No route can be shorter than the straight line on the ground, so a smaller length would mean
    // a path that does not really join the two points; 0.5 is slack.
    EXPECT_GE(path.length(), glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z)) - 0.5f);
}

TEST_F(CityTest, LoosePropsSettleOnThePavement) {
    std::vector<Rigidbody*> props;
    // Takes in each rigid body in the scene, so a new kind of body added to the city must also
    // come to rest within the heights below.
    for (auto* rb : findObjectsOfType<Rigidbody>())
        props.push_back(rb);
    ASSERT_FALSE(props.empty());
    // Gives the props two simulated seconds to drop and settle before their heights are read.
    tw->advance(2.0);
    for (auto* rb : props) {
        // The two bounds work together: the lower catches a prop that sank through the ground, the
        // upper one still hanging in the air or perched on something.
        EXPECT_GT(rb->transform()->position().y, 0.3f) << rb->gameObject()->name() << " fell through";
        EXPECT_LT(rb->transform()->position().y, 1.0f) << rb->gameObject()->name();
    }
}

TEST(SandboxTest, WalkersReachRandomDestinationsHeadless) {
    TestWorld tw;
    content::sandbox::registerSandboxScene();
    ASSERT_TRUE(SceneManager::loadSceneNow(content::sandbox::kSandboxScene));
    auto walkers = findObjectsOfType<content::sandbox::Wanderer>();
    EXPECT_EQ(walkers.size(), 50u);
    // Counted before time advances, so this checks where the walkers are placed and not where they
    // end up.
    int onMesh = 0;
    for (auto* w : walkers)
        onMesh += w->getComponent<NavMeshAgent>()->isOnNavMesh() ? 1 : 0;
    EXPECT_EQ(onMesh, 50);
    // Remembered before the run, to measure how far the crate has moved afterwards.
    const glm::vec3 crate0 = GameObject::find("Crates/Crate 0")->transform()->position();
    tw.advance(30.0, 1.0 / 30.0);
    // Arrivals are summed over the 50 walkers, so a few slow ones do not fail the test, but at
    // least 11 arrivals are needed.
    int arrivals = 0;
    for (auto* w : walkers)
        arrivals += w->arrivals();
    EXPECT_GT(arrivals, 10) << "walkers keep reaching places";
    EXPECT_LT(glm::distance(GameObject::find("Crates/Crate 0")->transform()->position(), crate0), 3.f)
        << "the crate stack stands unless something walks into it";
}

TEST(SandboxTest, SameSeedWalksTheSameWay) {
    // Builds the scene afresh in its own world on each call, so the second run inherits nothing
    // from the first world.
    auto run = [] {
        TestWorld tw;
        content::sandbox::registerSandboxScene();
        SceneManager::loadSceneNow(content::sandbox::kSandboxScene);
        tw.advance(3.0);
        std::vector<float> out;
        for (auto* w : findObjectsOfType<content::sandbox::Wanderer>()) {
            const glm::vec3 p = w->transform()->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const auto first = run();
    // 50 walkers with 3 coordinates each make 150. Without this check, two runs that found no
    // walkers would compare equal and pass.
    EXPECT_EQ(first.size(), 150u);
    // Exact again: both the positions and the order in which the walkers are found must repeat.
    EXPECT_EQ(first, run());
}

} // namespace

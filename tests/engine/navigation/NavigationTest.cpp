/*
 * Builds a walkable yard from box colliders and checks the navigation mesh, path finding and
 * agents that walk on it. The fixture registers and loads the scene, which builds the mesh; tests
 * then query NavigationWorld directly or add agents and run frames. Agent tests run one frame
 * after creating their walkers before they check placement or set a destination. Building limits
 * of 12 in x and 4 in z recur in the checks because they are half the size of the box in
 * buildYard.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// The mark set by setNavigationStatic is what makes the box count when the mesh is built, so it
// has to be set while the scene is being built.
GameObject* staticBox(const std::string& name, glm::vec3 center, glm::vec3 size) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(center);
    auto* box = go->addComponent<BoxCollider>();
    box->setSize(size);
    box->setNavigationStatic(true);
    return go;
}

// A 60 x 60 m yard with a 24 x 8 m building across its middle.
void buildYard() {
    // Centred at -0.5 and 1 m thick, the ground has its top at y = 0 and reaches from -30 to 30 in
    // x and z.
    staticBox("ground", {0, -0.5f, 0}, {60, 1, 60});
    staticBox("building", {0, 5, 0}, {24, 10, 8});
}

// The position is set before the agent is added, so the agent starts from there and not from the
// origin.
NavMeshAgent* walker(const std::string& name, glm::vec3 at) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(at);
    return go->addComponent<NavMeshAgent>();
}

// Leaves out y, so a small height difference between the mesh and a target at y = 0 does not count
// as distance.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class NavigationTest : public ::testing::Test {
protected:
    // The member tw is constructed before SetUp runs, so the scene is registered and loaded in
    // this test's own world.
    void SetUp() override {
        SceneManager::registerScene("Yard", buildYard);
        ASSERT_TRUE(SceneManager::loadSceneNow("Yard"));
    }
    TestWorld tw;
};

TEST_F(NavigationTest, MeshIsBuiltFromMarkedStaticCollidersWhenTheSceneLoads) {
    const NavMesh& mesh = NavigationWorld::current().navMesh();
    ASSERT_FALSE(mesh.empty());
    EXPECT_TRUE(NavigationWorld::current().samplePosition({20, 0, 20}, 1.f));
    EXPECT_FALSE(NavigationWorld::current().samplePosition({0, 0, 0}, 1.f)) << "inside the building";
    auto path = NavigationWorld::current().calculatePath({0, 0, -15}, {0, 0, 15});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GE(path.corners.size(), 3u);
    // The shortest way round bends at (12, -4) and (12, 4): about 16.3 + 8 + 16.3 = 40.6 m,
    // against 30 m straight through.
    EXPECT_GT(path.length(), 30.f + 1.f) << "round the building, not through it";
}

TEST_F(NavigationTest, AgentReachesADestinationBehindABuildingAndStopsWithinItsStoppingDistance) {
    auto* agent = walker("soldier", {0, 0, -15});
    agent->setStoppingDistance(1.5f);
    tw.frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({0, 0, 15}));
    float widest = 0;
    // Waits for both closeness and zero velocity, since an agent within its stopping distance may
    // still be slowing down. The limit of 1500 frames makes a stuck agent fail the checks below
    // instead of looping forever.
    for (int i = 0; i < 60 * 25 && !(agent->remainingDistance() <= agent->stoppingDistance() &&
                                     agent->velocity() == glm::vec3(0.f));
         ++i) {
        tw.frames(1);
        const glm::vec3 p = agent->transform()->position();
        widest = std::max(widest, std::abs(p.x));
        ASSERT_FALSE(std::abs(p.x) < 12 && std::abs(p.z) < 4)
            << "walked into the building at " << p.x << "," << p.z;
    }
    const glm::vec3 end = agent->transform()->position();
    EXPECT_LE(flatDistance(end, {0, 0, 15}), 1.5f + 0.05f);
    EXPECT_GT(flatDistance(end, {0, 0, 15}), 1.0f) << "it stops at its stopping distance, not on the point";
    // The detour has to pass beyond the building's side at x = 12; checking only the end position
    // would not show which way the agent went.
    EXPECT_GT(widest, 12.f);
    EXPECT_LE(agent->remainingDistance(), 1.55f);
    tw.advance(2.0);
    EXPECT_LT(glm::distance(agent->transform()->position(), end), 0.05f) << "and stays there";
    // The last leg runs from about (12, 4) to (0, 15), a direction whose z part is 11 / 16.3, or
    // about 0.67, so the limit is well below 1.
    EXPECT_GT(agent->transform()->forward().z, 0.5f) << "facing the way it walked";
}

TEST_F(NavigationTest, StoppedAgentStaysAndWalksOnWhenReleased) {
    auto* agent = walker("soldier", {-20, 0, -20});
    tw.frames(1);
    ASSERT_TRUE(agent->setDestination({20, 0, -20}));
    tw.advance(2.0);
    const float walked = agent->transform()->position().x + 20;
    EXPECT_GT(walked, 3.f);
    agent->setIsStopped(true);
    // Gives the agent a second to come to rest before its position is recorded as the one to hold.
    tw.advance(1.0);
    const glm::vec3 held = agent->transform()->position();
    tw.advance(3.0);
    EXPECT_LT(glm::distance(agent->transform()->position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    // The way along z = -20 is straight and clear of the building, so the remaining distance is
    // simply the difference in x.
    EXPECT_NEAR(agent->remainingDistance(), 20.f - held.x, 0.2f);
    agent->setIsStopped(false);
    tw.advance(15.0);
    EXPECT_LT(flatDistance(agent->transform()->position(), {20, 0, -20}), 0.2f);
}

TEST_F(NavigationTest, AgentsWalkAroundEachOther) {
    auto* a = walker("a", {-15, 0, -20});
    auto* b = walker("b", {15, 0, -20});
    tw.frames(1);
    a->setDestination({15, 0, -20});
    b->setDestination({-15, 0, -20});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 20; ++i) {
        tw.frames(1);
        // Sampled after every frame, because agents that passed through each other would still end
        // at the right places.
        closest = std::min(closest, flatDistance(a->transform()->position(), b->transform()->position()));
    }
    // Centres 1.0 apart would mean touching, so 0.7 tolerates a slight overlap but not a walk
    // straight through on the shared line.
    EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 never walk through each other";
    EXPECT_LT(flatDistance(a->transform()->position(), {15, 0, -20}), 0.3f);
    EXPECT_LT(flatDistance(b->transform()->position(), {-15, 0, -20}), 0.3f);
}

TEST_F(NavigationTest, AgentOffTheMeshSnapsToItOrSaysItCannotMove) {
    // This start is 0.8 m outside the ground's edge at x = 30 and 0.5 m above it, near enough to
    // be moved onto the mesh; the other is far beyond reach.
    auto* near = walker("near", {30.8f, 0.5f, 0});
    auto* far = walker("far", {100, 0, 100});
    tw.frames(1);
    EXPECT_TRUE(near->isOnNavMesh());
    EXPECT_LT(near->transform()->position().x, 30.f) << "put on the nearest point of the mesh";
    EXPECT_NEAR(near->transform()->position().y, 0.f, 0.3f);

    EXPECT_FALSE(far->isOnNavMesh());
    EXPECT_FALSE(far->setDestination({0, 0, 20}));
    tw.advance(1.0);
    // Exact equality is intended: an agent without a place on the mesh must not be moved at all.
    EXPECT_EQ(far->transform()->position(), glm::vec3(100, 0, 100));
    bool warned = false, refused = false;
    for (const auto& l : tw.log().lines()) {
        warned |= l.text == "Failed to create agent because it is not close enough to the NavMesh";
        refused |=
            l.text ==
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(near->setDestination({500, 0, 500})) << "a destination nowhere near the mesh is refused";
}

TEST_F(NavigationTest, AgentMovedByHandWalksOnFromThere) {
    auto* agent = walker("a", {-20, 0, 20});
    tw.frames(1);
    agent->setDestination({20, 0, 20});
    tw.advance(1.0);
    // Moves the agent off its straight route in the middle of the walk. From (10, 25) about 11.2 m
    // remain, which it must cover within the next 5 seconds.
    agent->transform()->setPosition({10, 0, 25});
    tw.advance(5.0);
    EXPECT_LT(flatDistance(agent->transform()->position(), {20, 0, 20}), 0.3f);
}

TEST_F(NavigationTest, RandomReachablePointsAreOnTheMeshAndRepeatWithTheSeed) {
    auto draw = [] {
        std::vector<glm::vec3> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(*NavigationWorld::current().randomReachablePoint({-20, 0, -20}, 0));
        return out;
    };
    const auto first = draw();
    for (const auto& p : first) {
        EXPECT_TRUE(NavigationWorld::current().samplePosition(p, 0.5f));
        // Height is ignored here, so a point on the building's roof would fail as well as one
        // inside it.
        EXPECT_FALSE(std::abs(p.x) < 12 && std::abs(p.z) < 4);
    }
    // SetUp does not run again after a restart, so the scene is registered and loaded by hand. The
    // earlier points are held by value and can be compared exactly with the new draw.
    tw.restart();
    SceneManager::registerScene("Yard", buildYard);
    SceneManager::loadSceneNow("Yard");
    EXPECT_EQ(draw(), first);
}

} // namespace

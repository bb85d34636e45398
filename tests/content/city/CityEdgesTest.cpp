#include <gtest/gtest.h>

#include "content/city/City.h"
#include "content/city/CityEdges.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/StuckRecovery.h"
#include "kits/vehicles/VehicleSetup.h"

using namespace engine;
using namespace content::city;

namespace {

struct CityEdgesTest : ::testing::Test {
    engine::testing::TestWorld tw;
    GameObject* root = nullptr;
    const CityLayout* layout = nullptr;
    void SetUp() override {
        CitySettings s;
        s.blocksX = s.blocksZ = 3;
        s.props = 0;
        s.ramps = 0;
        s.decorations = false;
        root = buildCity(s);
        layout = &root->getComponent<City>()->layout();
        tw.frames(1);
        Physics::syncTransforms();
    }
};

} // namespace

// Out of every edge of the land: a wall blocks the way at car height, and an invisible barrier high above it
// stops the flying bike; on the quay a railing stands between the road and the water.
TEST_F(CityEdgesTest, NothingLeavesTheLandOverAnEdgeOrOffTheQuay) {
    const float midX = (layout->min.x + layout->max.x) * 0.5f;
    struct Way {
        const char* name;
        glm::vec3 from, dir;
    };
    const glm::vec3 west{layout->min.x + 3, 0, 0}, east{layout->max.x - 3, 0, 0},
        south{midX, 0, layout->min.z + 3};
    const glm::vec3 quay{midX, 0, layout->quayEdgeZ - 3};
    for (const Way& w : {Way{"west", west, {-1, 0, 0}}, Way{"east", east, {1, 0, 0}},
                         Way{"south", south, {0, 0, -1}}, Way{"quay", quay, {0, 0, 1}}}) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(Physics::rayCast(w.from + glm::vec3(0, 0.6f, 0), w.dir, 6.f)) << "at car height";
        if (std::string(w.name) != "quay") {
            EXPECT_TRUE(Physics::rayCast(w.from + glm::vec3(0, 150.f, 0), w.dir, 6.f)) << "high up";
        }
    }
}

// Seen from above (18 m up, looking down anywhere out to 500 m beyond the land) there is ground or water
// under the view: no open sky below the horizon.
TEST_F(CityEdgesTest, TheGroundRunsOnBeyondTheWalls) {
    for (glm::vec3 p : {glm::vec3(layout->min.x - 500, 18, 0), glm::vec3(layout->max.x + 500, 18, 0),
                        glm::vec3(0, 18, layout->min.z - 500), glm::vec3(0, 18, layout->quayEdgeZ + 500),
                        glm::vec3(layout->min.x - 300, 18, layout->min.z - 300)}) {
        SCOPED_TRACE(p.x);
        const auto hit = Physics::rayCast(p, {0, -1, 0}, 40.f);
        ASSERT_TRUE(hit);
        EXPECT_GT(hit->point.y, -1.f);
    }
}

// A motorbike driven off the harbour wall (with the railing gone) sinks; it comes back onto a road of the
// city, upright, at rest and facing along the road, and the rule says so once.
TEST_F(CityEdgesTest, ABodyInTheWaterIsPutBackOnTheNearestRoad) {
    if (auto* rail = root->transform()->find("CityEdges/quayRailing")) rail->gameObject()->setActive(false);
    if (auto* bar = root->transform()->find("CityEdges/quayBarrier")) bar->gameObject()->setActive(false);
    auto* bike = GameObject::create("bike");
    kits::vehicles::addMotorbike(bike);
    bike->transform()->setPosition({5, -3, layout->quayEdgeZ + 10}); // under the water's surface
    watchPlayerBodies(root, {{bike}});
    auto* rule = root->getComponent<game::StuckRecovery>();
    ASSERT_NE(rule, nullptr);
    std::vector<std::string> said;
    rule->onRecovered = [&](const std::string& m) { said.push_back(m); };
    tw.advance(2.0);
    ASSERT_EQ(said.size(), 1u);
    const glm::vec3 p = bike->transform()->position();
    EXPECT_GT(p.y, -0.5f);
    EXPECT_LT(p.z, layout->quayEdgeZ);
    float nearestLine = 1e9f;
    for (float z : layout->roadZ)
        nearestLine = std::min(nearestLine, std::abs(p.z - z));
    for (float x : layout->roadX)
        nearestLine = std::min(nearestLine, std::abs(p.x - x));
    EXPECT_LT(nearestLine, 1.f) << "on a road's centre line";
    EXPECT_GT(bike->transform()->up().y, 0.95f);
    const glm::vec3 f = bike->transform()->forward();
    EXPECT_GT(std::max(std::abs(f.x), std::abs(f.z)), 0.95f) << "along the road";
    EXPECT_LT(glm::length(bike->getComponent<Rigidbody>()->velocity()), 3.f);
}

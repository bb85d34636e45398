/*
 * Builds a city with street life round a player, then casts a ray down at each pool's spots to see
 * what they stand on. Height tells the surfaces apart: traffic belongs near y = 0, the other pools
 * slightly higher.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/city/City.h"
#include "content/city/StreetLife.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/StreetLifeRecycler.h"

using namespace engine;
using namespace content::city;
using engine::testing::TestWorld;

namespace {

// Height of the city's own surface at a ground point (a roof, the pavement, the road), under anything
// that moves or is knocked over.
float surfaceAt(const glm::vec3& p) {
    for (const auto& hit : Physics::rayCastAll({p.x, 120.f, p.z}, {0, -1, 0}, 200.f))
        if (!hit.rigidbody()) return hit.point.y;
    // Nothing hit: this lies far below both accepted height bands, so the spot counts as wrong.
    return -1000.f;
}

} // namespace

TEST(StreetLifeTest, TrafficStandsOnTheRoadsAndPropsAndPassersByOnThePavementsRoundThePlayer) {
    TestWorld tw;
    CitySettings cs;
    cs.campaignDistricts = true;
    game::StreetLifeRecycler* life = nullptr;
    GameObject* player = nullptr;
    // The builder sets `life` and `player` through its reference captures, so both stay null until
    // the scene is loaded.
    SceneManager::registerScene("StreetLifeCity", [&] {
        const CityLayout& layout = buildCity(cs)->getComponent<City>()->layout();
        life = addStreetLife(layout, cs);
        player = GameObject::create("Player");
        player->transform()->setPosition(layout.pointSet(CitySets::playerSpawns).front());
        life->focus = [&] { return player->transform(); };
    });
    SceneManager::loadSceneNow("StreetLifeCity");
    tw.frames(2);
    ASSERT_NE(life, nullptr);
    for (const auto& pool : life->pools) {
        SCOPED_TRACE(pool.name);
        ASSERT_FALSE(pool.spots.empty());
        const bool road = pool.name == "Traffic";
        int wrong = 0;
        for (const auto& s : pool.spots) {
            const float y = surfaceAt(s.position);
            // A surface at 0.05 passes only for traffic and one at 0.2 only for the other pools; a
            // roof fails both.
            const bool ok = road ? y > -0.1f && y < 0.1f : y > 0.1f && y < 0.5f;
            // `wrong` rises only for misplaced spots, and reports stop after three per pool.
            if (!ok && ++wrong <= 3)
                ADD_FAILURE() << "spot at " << s.position.x << ", " << s.position.z << " stands on y = " << y;
        }
        EXPECT_EQ(static_cast<int>(pool.members.size()), pool.count) << "the first fill round the player";
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/FrontEnds.h"
#include "content/campaign/CampaignData.h"
#include "content/campaign/LevelDistricts.h"
#include "content/city/City.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/MechEnemyAi.h"
#include "game/data/GameManager.h"
#include "game/data/LevelPositions.h"
#include "game/gameplay/GamePlayHandler.h"
#include "kits/minimap/MinimapBlip.h"

using namespace engine;

namespace {

// Whether a soldier standing at `feet` would be inside one of the city's buildings.
bool insideBuilding(const glm::vec3& feet) {
    for (Collider* c : Physics::overlapSphere(feet + glm::vec3(0, 0.9f, 0), 0.4f))
        if (c->gameObject()->name().rfind("Building ", 0) == 0) return true;
    return false;
}

} // namespace

// Each level is played in its own district from its own start: its soldiers stand there, out of the
// buildings, on land, at a fair distance from the start, most of them ahead of it and facing it.
TEST(CampaignLevelTest, EveryAuthoredLevelHasFairSpawnPointsInItsOwnDistrict) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    content::installFrontEnd(content::FrontEnd::Campaign);
    SceneManager::loadSceneNow("GamePlay");
    tw.frames(2);
    auto* level = game::GamePlayHandler::Instance();
    ASSERT_NE(level, nullptr);
    const auto& layout = content::city::City::find()->layout();
    const auto levels = content::campaign::authoredGameData().data.levelModel;
    ASSERT_EQ(level->levelPositions.size(), levels.size());
    std::vector<glm::vec3> centres;
    int roofs = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n) + " " + levels[n].levelTitle);
        const auto* setting = content::campaign::levelDistrict(static_cast<int>(n));
        ASSERT_NE(setting, nullptr);
        const auto* district = layout.district(setting->district);
        ASSERT_NE(district, nullptr) << setting->district;
        const auto start = content::campaign::levelStart(layout, static_cast<int>(n));
        EXPECT_EQ(start.position, district->start);
        const glm::vec3 heading(std::sin(glm::radians(start.yaw)), 0, std::cos(glm::radians(start.yaw)));
        const auto& points = level->levelPositions[n]->positions;
        ASSERT_GE(points.size(), static_cast<std::size_t>(levels[n].totalEnemies));
        int ahead = 0;
        glm::vec3 mean(0.f);
        for (const auto& p : points) {
            const glm::vec3 at = p->position();
            EXPECT_FALSE(insideBuilding(at)) << at.x << "," << at.y << "," << at.z;
            EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(start.position.x, start.position.z)),
                      30.f);
            EXPECT_LT(at.z, layout.quayEdgeZ); // on land
            ahead += glm::dot(at - start.position, heading) > 0;
            mean += glm::vec3(at.x, 0, at.z) / static_cast<float>(points.size());
            roofs += at.y > 20.f;
            // facing the start, so nobody is shot in the back by a soldier looking away
            const glm::vec3 look =
                glm::normalize(glm::vec3(start.position.x - at.x, 0, start.position.z - at.z));
            EXPECT_GT(glm::dot(p->forward(), look), 0.9f);
        }
        EXPECT_GT(ahead * 2, static_cast<int>(points.size()));
        EXPECT_LT(glm::distance(mean, district->centre), district->radius * 1.5f)
            << "the squads hold the district";
        for (const glm::vec3& other : centres)
            EXPECT_GT(glm::distance(mean, other), 40.f) << "a level of its own place";
        centres.push_back(mean);
    }
    EXPECT_GT(roofs, 0); // snipers on the towers
}

// Riding or flying off any side of the city, on the ground or above the roofs, ends at the city's walls
// a little past the land (or at the quay's railing and out on the harbour's breakwater above it), never in
// a fall off the world.
TEST(CampaignLevelTest, TheCityIsWalledInOnEverySideAndAboveTheRoofs) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    content::installFrontEnd(content::FrontEnd::Campaign);
    SceneManager::loadSceneNow("GamePlay");
    tw.frames(2);
    const auto& layout = content::city::City::find()->layout();
    const glm::vec3 mid = (layout.min + layout.max) * 0.5f;
    ASSERT_NE(layout.quayEdgeZ, 0.f) << "the campaign city has a harbour";
    GameObject* edges = GameObject::find("CityEdges");
    ASSERT_NE(edges, nullptr);
    int walls = 0;
    for (auto* t : edges->transform()->children())
        walls += t->gameObject()->name().rfind("edgeWall", 0) == 0;
    EXPECT_EQ(walls, 3) << "one set of walls: west, east, south (the breakwater closes the north)";
    const float breakwater = layout.quayEdgeZ + 220.f;
    for (float height : {1.5f, layout.max.y + 30.f}) {
        for (glm::vec3 dir :
             {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            SCOPED_TRACE(std::to_string(dir.x) + "," + std::to_string(dir.z) + " at " +
                         std::to_string(height));
            const glm::vec3 from(mid.x, height, std::min(mid.z, layout.quayEdgeZ - 10.f));
            std::optional<RaycastHit> edge;
            for (const auto& hit : Physics::rayCastAll(from, dir, 2000.f))
                if (hit.collider && hit.collider->gameObject()->parentObject() == edges &&
                    (!edge || hit.distance < edge->distance))
                    edge = hit;
            ASSERT_TRUE(edge.has_value());
            const bool north = dir.z > 0, low = height < 5.f;
            const float land = dir.x > 0   ? layout.max.x
                               : dir.x < 0 ? -layout.min.x
                               : dir.z < 0 ? -layout.min.z
                               : low       ? layout.quayEdgeZ
                                           : breakwater;
            const float reached = glm::dot(edge->point, dir);
            // the quay's railing stands on the quay's edge and the breakwater is thick; the rest stand
            // outside
            EXPECT_GE(reached, land - (north ? 2.f : 0.01f)) << "the wall stands outside the land";
            EXPECT_LE(reached, land + 5.f) << "and close to it";
        }
    }
}

// The later levels bring what their briefings promise, in their districts: a mech in the scrap yard, guns
// on the skyline's towers, gunboats sailing off the seafront, each counted with the soldiers; destroying one
// counts it off (and a sunk ship stops where it went down).
TEST(CampaignLevelTest, HeavyLevelsBringTheirMechsGunsAndShipsCountedWithTheSoldiers) {
    struct Case {
        int level;
        const char* first;
        int heavies;
        bool onRoof, onWater;
    };
    for (const Case& c : {Case{4, "Mech1", 1, false, false}, Case{6, "AAGun1", 4, true, false},
                          Case{7, "Battleship1", 3, false, true}}) {
        SCOPED_TRACE(c.first);
        engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
        content::installFrontEnd(content::FrontEnd::Campaign);
        SceneManager::loadSceneNow("GamePlay");
        tw.frames(2);
        auto* level = game::GamePlayHandler::Instance();
        ASSERT_NE(level, nullptr);
        game::GameManager::Instance()->levelNo = c.level;
        level->StartLevel();
        const auto levels = content::campaign::authoredGameData().data.levelModel;
        EXPECT_EQ(level->totalEnemies, levels[static_cast<std::size_t>(c.level)].totalEnemies + c.heavies);
        GameObject* heavy = GameObject::find(c.first);
        ASSERT_NE(heavy, nullptr);
        EXPECT_EQ(heavy->tag(), "Enemy");
        const auto& layout = content::city::City::find()->layout();
        const glm::vec3 at = heavy->transform()->position();
        EXPECT_EQ(at.y > 20.f, c.onRoof);
        EXPECT_EQ(at.z > layout.quayEdgeZ, c.onWater);
        const auto* district = layout.district(content::campaign::levelDistrict(c.level)->district);
        ASSERT_NE(district, nullptr);
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(district->centre.x, district->centre.z)),
                  c.onWater ? 130.f : district->radius);
        tw.advance(3);
        const glm::vec3 later = heavy->transform()->position();
        EXPECT_EQ(glm::distance(at, later) > 5.f, c.onWater) << "only the ships sail";
        // shot down the way the player's weapons hit: "TakeDamage", which alone never destroys a heavy
        const int before = level->remaningEnemies;
        GameObject* struck = heavy->getComponent<game::MechEnemyAi>()
                                 ? heavy
                                 : heavy->getComponentInChildren<game::MechEnemyAi>()->gameObject();
        struck->sendMessage("TakeDamage", 100000);
        tw.frames(1);
        EXPECT_EQ(level->remaningEnemies, before - 1);
        EXPECT_EQ(heavy->tag(), "Wreck");
        const auto* dot = heavy->getComponent<kits::minimap::MinimapBlip>();
        ASSERT_NE(dot, nullptr);
        EXPECT_FALSE(dot->enabled());
        for (auto* t : heavy->transform()->children()) {
            if (t->gameObject()->name() == "MinimapBlip") {
                EXPECT_FALSE(t->gameObject()->activeSelf()) << "a wreck is off the map";
            }
        }
        const glm::vec3 wreck = heavy->transform()->position();
        tw.advance(2);
        EXPECT_LT(glm::distance(heavy->transform()->position(), wreck), 0.01f) << "a wreck stays put";
    }
}

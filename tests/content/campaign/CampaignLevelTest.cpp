#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/FrontEnds.h"
#include "content/campaign/CampaignData.h"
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

using namespace engine;

namespace {

// Whether a soldier standing at `feet` would be inside one of the city's buildings.
bool insideBuilding(const glm::vec3& feet) {
    for (Collider* c : Physics::overlapSphere(feet + glm::vec3(0, 0.9f, 0), 0.4f))
        if (c->gameObject()->name().rfind("Building ", 0) == 0) return true;
    return false;
}

} // namespace

TEST(CampaignLevelTest, EveryAuthoredLevelHasFairSpawnPointsForAllItsSoldiers) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    content::installFrontEnd(content::FrontEnd::Campaign);
    SceneManager::loadSceneNow("GamePlay");
    tw.frames(2);
    auto* level = game::GamePlayHandler::Instance();
    ASSERT_NE(level, nullptr);
    const auto& layout = content::city::City::find()->layout();
    const glm::vec3 spawn = layout.pointSet(content::city::CitySets::playerSpawns).front();
    const auto levels = content::campaign::authoredGameData().data.levelModel;
    ASSERT_EQ(level->levelPositions.size(), levels.size());
    int roofs = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto& points = level->levelPositions[n]->positions;
        ASSERT_GE(points.size(), static_cast<std::size_t>(levels[n].totalEnemies));
        int ahead = 0;
        float spread = 0;
        for (const auto& p : points) {
            const glm::vec3 at = p->position();
            EXPECT_FALSE(insideBuilding(at)) << at.x << "," << at.y << "," << at.z;
            EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spawn.x, spawn.z)), 30.f);
            EXPECT_LT(at.z, layout.quayEdgeZ); // on land
            ahead += at.z > spawn.z;           // the player starts facing north
            spread = std::max(spread, glm::distance(at, points.front()->position()));
            roofs += at.y > 5.f;
            // facing the player's start, so nobody is shot in the back by a soldier looking away
            const glm::vec3 look = glm::normalize(glm::vec3(spawn.x - at.x, 0, spawn.z - at.z));
            EXPECT_GT(glm::dot(p->forward(), look), 0.9f);
        }
        EXPECT_GT(ahead * 2, static_cast<int>(points.size()));
        if (points.size() > 3) {
            EXPECT_GT(spread, 40.f); // squads stand apart
        }
    }
    EXPECT_GT(roofs, 0); // the later levels put snipers on the roofs
}

// Riding or flying off any side of the city, on the ground or above the roofs, ends at an invisible wall
// a little past the land (or out on the harbour), never in a fall off the world.
TEST(CampaignLevelTest, TheCityIsWalledInOnEverySideAndAboveTheRoofs) {
    engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
    content::installFrontEnd(content::FrontEnd::Campaign);
    SceneManager::loadSceneNow("GamePlay");
    tw.frames(2);
    const auto& layout = content::city::City::find()->layout();
    const glm::vec3 mid = (layout.min + layout.max) * 0.5f;
    ASSERT_NE(layout.quayEdgeZ, 0.f) << "the campaign city has a harbour";
    for (float height : {1.5f, layout.max.y + 30.f}) {
        for (glm::vec3 dir :
             {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            SCOPED_TRACE(std::to_string(dir.x) + "," + std::to_string(dir.z) + " at " +
                         std::to_string(height));
            const glm::vec3 from(mid.x, height, mid.z);
            std::optional<RaycastHit> edge;
            for (const auto& hit : Physics::rayCastAll(from, dir, 2000.f))
                if (hit.collider && hit.collider->gameObject()->name().rfind("CityEdge", 0) == 0 &&
                    (!edge || hit.distance < edge->distance))
                    edge = hit;
            ASSERT_TRUE(edge.has_value());
            const float land = dir.x > 0   ? layout.max.x
                               : dir.x < 0 ? -layout.min.x
                               : dir.z < 0 ? -layout.min.z
                                           : layout.quayEdgeZ;
            const float reached = glm::dot(edge->point, dir);
            EXPECT_GE(reached, land - 0.01f) << "the wall stands outside the land";
            EXPECT_LE(reached, land + (dir.z > 0 ? 80.f : 5.f)) << "and close to it";
        }
    }
}

// The later levels bring what their briefings promise: a mech in the scrap yard level, guns on the towers,
// gunboats off the seafront, each counted with the soldiers; destroying one counts it off.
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
        EXPECT_EQ(heavy->transform()->position().y > 20.f, c.onRoof);
        EXPECT_EQ(heavy->transform()->position().z > layout.quayEdgeZ, c.onWater);
        const int before = level->remaningEnemies;
        heavy->sendMessage("ApplyDamage", 100000);
        if (auto* turret = heavy->getComponentInChildren<game::MechEnemyAi>();
            turret && turret->gameObject() != heavy)
            turret->gameObject()->sendMessage("ApplyDamage", 100000);
        EXPECT_EQ(level->remaningEnemies, before - 1);
        EXPECT_EQ(heavy->tag(), "Wreck");
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/gameplay/SoldierPlacement.h"

using game::SoldierPlacement;

namespace {

// Roads every 60 m from -240 to 240 both ways, a block of 40 x 40 m between each four crossings, a roof
// place on each block; the player starts on the avenue x = 0 at the south, facing north.
SoldierPlacement::Ground grid() {
    SoldierPlacement::Ground g;
    g.min = {-260, 0, -260};
    g.max = {260, 40, 260};
    for (int k = -4; k <= 4; ++k) {
        g.roadX.push_back(60.f * k);
        g.roadZ.push_back(60.f * k);
    }
    for (int i = -4; i < 4; ++i)
        for (int j = -4; j < 4; ++j) {
            const glm::vec3 c(60.f * i + 30, 0, 60.f * j + 30);
            g.buildings.push_back({c - glm::vec3(20, 0, 20), c + glm::vec3(20, 25, 20)});
            g.roofs.push_back(c + glm::vec3(0, 25, 0));
        }
    return g;
}

} // namespace

TEST(SoldierPlacementTest, SquadsStandAheadOfTheStartOutOfTheBuildingsFacingItFurtherOutEachLevel) {
    const auto ground = grid();
    const glm::vec3 start(0, 0, -200);
    const auto levels = SoldierPlacement::levels(ground, start, {3, 6, 9, 12});
    ASSERT_EQ(levels.size(), 4u);
    int earlyRoofs = 0, lateRoofs = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(levels[n].size(), 3 * (n + 1));
        const float reach = SoldierPlacement::kFirstReach + SoldierPlacement::kReachPerLevel * n;
        for (const auto& p : levels[n]) {
            const glm::vec2 d(p.position.x - start.x, p.position.z - start.z);
            const float dist = glm::length(d);
            EXPECT_GE(dist, SoldierPlacement::kNearest - 8.f); // a squad member stands round its site
            EXPECT_LE(dist, reach + 8.f);
            EXPECT_GT(d.y, 0.f) << "ahead of the start";
            const bool roof = p.position.y > 1.f;
            (n < 3 ? earlyRoofs : lateRoofs) += roof;
            if (!roof) {
                for (const auto& b : ground.buildings)
                    EXPECT_FALSE(b.contains(p.position, SoldierPlacement::kClearance));
                EXPECT_GE(std::abs(p.position.x - start.x), SoldierPlacement::kOpenAvenue)
                    << "the start's avenue stays open";
            }
            // facing the start
            const float yaw = glm::radians(p.yaw);
            EXPECT_GT(glm::dot(glm::vec2(std::sin(yaw), std::cos(yaw)), -d / dist), 0.99f);
        }
    }
    EXPECT_GT(lateRoofs, 0) << "snipers on the roofs from the fourth level";
    EXPECT_EQ(earlyRoofs, 0) << "and not before";
}

TEST(SoldierPlacementTest, AGroundWithoutRoomGivesTheLevelFewerPlacesNotAHang) {
    SoldierPlacement::Ground tiny;
    tiny.min = {-50, 0, -50};
    tiny.max = {50, 10, 50};
    tiny.roadX = {-30, 30};
    tiny.roadZ = {40};
    const auto levels = SoldierPlacement::levels(tiny, {0, 0, -20}, {20, 0});
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_LT(levels[0].size(), 20u);
    EXPECT_TRUE(levels[1].empty());
}

// A level set in a district: its squads hold the district (its own open places among them), never nearer
// the start than the rule allows, out of the buildings, facing the start; the share of roof squads it asks
// for is kept; a district too small for its soldiers reaches further out instead of giving fewer.
TEST(SoldierPlacementTest, ALevelInADistrictStandsRoundItsCentreAndReachesOutWhenShortOfRoom) {
    const auto ground = grid();
    const glm::vec3 start(-240, 0, 0); // on the west avenue, facing east
    struct Case {
        float radius, roofShare;
        int wanted;
        float within; // how far from the centre every place may lie
        bool roofs;   // whether some stand on the roofs
    };
    for (const Case& c :
         {Case{50, 0.f, 9, 58, false}, Case{50, 0.6f, 12, 58, true}, Case{20, 0.f, 15, 90, false}}) {
        SCOPED_TRACE(std::to_string(c.radius) + " m, " + std::to_string(c.wanted));
        SoldierPlacement::Area area;
        area.centre = {-120, 0, 0};
        area.radius = c.radius;
        area.roofShare = c.roofShare;
        const auto places = SoldierPlacement::inArea(ground, start, area, c.wanted);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.wanted));
        int roofs = 0;
        for (const auto& p : places) {
            const glm::vec2 fromCentre(p.position.x - area.centre.x, p.position.z - area.centre.z);
            const glm::vec2 d(p.position.x - start.x, p.position.z - start.z);
            EXPECT_LE(glm::length(fromCentre), c.within);
            EXPECT_GE(glm::length(d), SoldierPlacement::kNearest - 8.f);
            roofs += p.position.y > 1.f;
            if (p.position.y < 1.f) {
                for (const auto& b : ground.buildings)
                    EXPECT_FALSE(b.contains(p.position, SoldierPlacement::kClearance));
            }
            const float yaw = glm::radians(p.yaw);
            EXPECT_GT(glm::dot(glm::vec2(std::sin(yaw), std::cos(yaw)), -d / glm::length(d)), 0.99f);
        }
        EXPECT_EQ(roofs > 0, c.roofs);
    }
    // a district off the streets (a yard) stands on its own open places
    SoldierPlacement::Ground yard;
    yard.min = {-100, 0, -100};
    yard.max = {100, 10, 100};
    SoldierPlacement::Area area;
    area.centre = {50, 0, 0};
    area.stands = {{40, 0, -20}, {60, 0, -20}, {40, 0, 20}, {60, 0, 20}};
    const auto places = SoldierPlacement::inArea(yard, {-50, 0, 0}, area, 7);
    ASSERT_EQ(places.size(), 7u);
    for (const auto& p : places) {
        float nearest = 1e9f;
        for (const glm::vec3& s : area.stands)
            nearest = std::min(nearest, glm::distance(p.position, s));
        EXPECT_LT(nearest, 8.f) << "round one of the yard's places";
    }
}

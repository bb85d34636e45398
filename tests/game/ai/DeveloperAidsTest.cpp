/*
 * Checks two tools for building levels: a recorder that drops waypoints behind a moving target and
 * keeps them in a route file, and a marker that draws a coloured sphere for its group. The
 * recorder test closes the circle by loading the file it produced and comparing it with the points
 * in memory. The parser is then fed malformed texts directly, with the captured log showing that
 * each was refused for a stated reason.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/ai/CreatingWayPointSystem.h"
#include "game/ai/EnemyPositionGizmo.h"

using namespace engine;
using engine::testing::TestWorld;
using game::CreatingWayPointSystem;
using game::EnemyPositionGizmo;

TEST(CreatingWayPointSystemTest, DropsAWaypointTenMetresOnFromTheLastAndKeepsTheFileALoopTheCityReads) {
    TestWorld tw;
    auto* rider = GameObject::create("Bike");
    auto* tool = GameObject::create("CreatingWayPointSystem")->addComponent<CreatingWayPointSystem>();
    tool->target = [rider] { return rider->transform(); };
    tool->file = tw.persistentDir() / "route.json";
    // Each step moves the rider one metre, since s * 2 equals the step number: step 10 is at z =
    // 10, and step 34 is at x = 9, z = 25.
    for (int step = 0; step <= 50; ++step) { // 25 m along z, then 25 m along x, half a metre a frame
        const float s = step * 0.5f;
        rider->transform()->setPosition(step <= 25 ? glm::vec3(0, 0, s * 2)
                                                   : glm::vec3((s - 12.5f) * 2, 0, 25));
        tw.frames(1);
    }
    // Spacing is the straight line from the last waypoint, not the distance ridden. After (0, 0,
    // 20) the rider turns the corner at z = 25; x = 8 is only 9.4 m away, while x = 9 is 10.3 m,
    // so the point falls there. The next would need x = 29, beyond the end of the ride.
    const std::vector<glm::vec3> expected{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {9, 0, 25}, {19, 0, 25}};
    ASSERT_EQ(tool->points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(glm::distance(tool->points()[i], expected[i]), 0.f, 1e-4f) << i;
    EXPECT_EQ(tw.log().count("Here"), static_cast<int>(expected.size()));
    EXPECT_EQ(tool->transform()->children().size(), expected.size()) << "a cube on each waypoint";
    // The test never asks for a save, so the recorder must have written the file while recording.
    const auto loops = CreatingWayPointSystem::loadLoops(tool->file);
    ASSERT_EQ(loops.size(), 1u);
    // Exact equality: the coordinates must come through the text without rounding.
    EXPECT_EQ(loops[0], tool->points());
}

TEST(CreatingWayPointSystemTest, ARouteFileThatIsNotOneGivesAnErrorLineAndNoLoops) {
    TestWorld tw;
    const std::string tooMany = [] {
        std::string s = "{\"loops\":[";
        // Running up to and including the limit gives one loop too many. Every loop is valid by
        // itself, so only the count can cause the refusal.
        for (std::size_t i = 0; i <= CreatingWayPointSystem::kMaxLoops; ++i)
            s += std::string(i ? "," : "") + "[[0,0,0],[1,0,0]]";
        return s + "]}";
    }();
    // In turn: no JSON, no loops entry, a point of two numbers, a coordinate that is text, a
    // coordinate too large for a float, and too many loops. One bad point refuses the whole text.
    for (const std::string& text :
         {std::string("not json"), std::string("{\"routes\":[]}"), std::string("{\"loops\":[[[0,0]]]}"),
          std::string("{\"loops\":[[[0,0,\"a\"]]]}"), std::string("{\"loops\":[[[0,0,1e300],[1,1,1]]]}"),
          tooMany}) {
        SCOPED_TRACE(text.substr(0, 40));
        // Cleared for each text so that the count of one error belongs to this text alone.
        tw.log().clear();
        EXPECT_TRUE(CreatingWayPointSystem::parseLoops(text).empty());
        EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(tw.log().containsFragment("not a route file"));
    }
    // A loop that is merely too short is dropped by itself, unlike the errors above, and its
    // neighbour is kept.
    const auto loops =
        CreatingWayPointSystem::parseLoops("{\"loops\":[[[1,0,2]],[[0,0,0],[0,0,30],[30,0,30]]]}");
    ASSERT_EQ(loops.size(), 1u) << "a loop of one point is no route";
    EXPECT_EQ(loops[0].size(), 3u);
    tw.log().clear();
    EXPECT_TRUE(CreatingWayPointSystem::loadLoops(tw.persistentDir() / "missing.json").empty());
    EXPECT_TRUE(tw.log().containsFragment("cannot read"));
}

TEST(EnemyPositionGizmoTest, ASphereColouredByItsGroupOnlyWhileDeveloperDrawingIsOn) {
    TestWorld tw;
    // Builds a marker under a parent named after the group, because the group is read from the
    // parent's name.
    auto marker = [](const std::string& group) {
        auto* parent = GameObject::create(group);
        auto* point = GameObject::create("Point");
        point->transform()->setParent(parent->transform(), false);
        return point->addComponent<EnemyPositionGizmo>();
    };
    EnemyPositionGizmo* quiet = marker("1");
    tw.frames(1);
    EXPECT_TRUE(quiet->transform()->children().empty()) << "nothing drawn by default";
    // Set on the class, not on one marker, so it holds for the markers created below.
    EnemyPositionGizmo::setDrawing(true);
    struct Case {
        std::string group;
        // Empty when no sphere should be drawn for that group.
        std::optional<glm::vec4> colour;
    };
    // Groups 1, 4 and 8 have colours. 0 and 9 lie outside the groups, 2b is not wholly a number
    // and Route is none, so these draw nothing rather than fall back to a default colour.
    for (const Case& c : {Case{"1", glm::vec4(1, 0, 0, 1)}, Case{"4", glm::vec4(0.5f, 0.5f, 0.5f, 1)},
                          Case{"8", glm::vec4(1, 0, 1, 1)}, Case{"0", std::nullopt}, Case{"9", std::nullopt},
                          Case{"2b", std::nullopt}, Case{"Route", std::nullopt}}) {
        SCOPED_TRACE(c.group);
        EnemyPositionGizmo* g = marker(c.group);
        tw.frames(1);
        const auto* sphere = g->gameObject()->getComponentInChildren<MeshRenderer>();
        // Compares both ways, so a missing sphere and an unwanted one both fail, and the colour is
        // read only when there is one.
        ASSERT_EQ(sphere != nullptr, c.colour.has_value());
        if (!sphere) continue;
        EXPECT_EQ(sphere->color(), *c.colour);
        EXPECT_EQ(sphere->mesh(), PrimitiveMesh::Sphere);
        EXPECT_EQ(sphere->transform()->localScale(), glm::vec3(2.f)) << "radius 1";
    }
}

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "kits/minimap/MinimapBlip.h"
#include "kits/minimap/MinimapView.h"

namespace {

using engine::GameObject;
using kits::minimap::MinimapBlip;
using kits::minimap::MinimapView;

// A blip's dot stays over its object while the map shows the object, and waits on the map's border, in
// the object's direction, once the object is out of range.
TEST(MinimapTest, DotsOutOfRangeWaitOnTheBorderInTheirDirection) {
    engine::testing::TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    auto* player = GameObject::create("player");
    auto* view = GameObject::create("Minimap")->addComponent<MinimapView>();
    view->viewRadius = 50.f;
    view->viewport = {0.8f, 0.5f, 0.18f, 0.32f}; // 230 x 230 pixels: a square map
    view->setTargetObject(player);
    player->transform()->setPosition({100, 0, 100});

    struct Case {
        glm::vec3 at;
        glm::vec2 dotXZ;
        const char* what;
    } cases[] = {
        {{110, 0, 80}, {110, 80}, "inside: over the object"},
        {{100, 0, 400}, {100, 148}, "far north: on the north border less half a dot"},
        {{-300, 0, 100}, {52, 100}, "far west: on the west border"},
        {{400, 0, 400}, {148, 148}, "north-east: the corner"},
        {{400, 0, 250}, {148, 124}, "east, a little north: along the line to it"},
    };
    for (const Case& c : cases) {
        auto* opponent = GameObject::create("opponent");
        opponent->transform()->setPosition(c.at);
        auto* blip = opponent->addComponent<MinimapBlip>();
        tw.frames(2);
        const glm::vec3 dot = blip->dot()->transform()->position();
        EXPECT_NEAR(dot.x, c.dotXZ.x, 0.6f) << c.what;
        EXPECT_NEAR(dot.z, c.dotXZ.y, 0.6f) << c.what;
        EXPECT_GT(dot.y, 50.f) << c.what << ": still high above the roofs";
        engine::destroy(opponent);
    }
}

} // namespace

namespace {

// The map turns with the player: whatever the heading, what lies ahead is up on the map, and an opponent
// far ahead waits on the map's top border.
TEST(MinimapTest, TheMapTurnsWithThePlayersHeading) {
    engine::testing::TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    auto* player = GameObject::create("player");
    auto* view = GameObject::create("Minimap")->addComponent<MinimapView>();
    view->viewRadius = 50.f;
    view->viewport = {0.8f, 0.5f, 0.18f, 0.32f};
    view->setTargetObject(player);
    for (float heading : {0.f, 90.f, 200.f}) {
        SCOPED_TRACE(heading);
        player->transform()->setEulerAngles({0, heading, 0});
        tw.frames(1);
        glm::vec3 up = view->transform()->up();
        up.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(up), player->transform()->forward()), 0.99f);
        bool onBorder = false;
        const glm::vec3 far = view->keepInView(player->transform()->forward() * 400.f, 2.f, &onBorder);
        EXPECT_TRUE(onBorder);
        EXPECT_NEAR(glm::dot(far - player->transform()->position(), player->transform()->forward()), 48.f,
                    0.6f);
    }
}

} // namespace

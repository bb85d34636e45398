#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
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

namespace {

// The map is a picture painted once from the scene: the city is not drawn again by the map camera (it sees
// only the marker layer), a red building shows red where it stands and the street round it in the
// street's colour, and a moving body is left out.
TEST(MinimapTest, TheMapIsAPicturePaintedOnceAndTheCameraDrawsOnlyMarkers) {
    engine::testing::TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    const auto box = [](const char* name, glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
        auto* b = GameObject::create(name);
        b->transform()->setPosition(at);
        b->transform()->setLocalScale(size);
        b->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
        return b;
    };
    box("street", {0, -0.5f, 0}, {200, 1, 200}, {0.2f, 0.2f, 0.2f, 1});
    box("building", {30, 10, -20}, {20, 20, 10}, {0.9f, 0.1f, 0.1f, 1});
    box("car", {-30, 1, 30}, {2, 1.4f, 4.5f}, {0.1f, 0.1f, 0.9f, 1})->addComponent<engine::Rigidbody>();
    auto* player = GameObject::create("player");
    auto* view = GameObject::create("Minimap")->addComponent<MinimapView>();
    view->setTargetObject(player);
    tw.frames(1);
    EXPECT_EQ(view->getComponent<engine::Camera>()->cullingMask(), 1u << MinimapView::kMarkerLayer);
    ASSERT_TRUE(view->picture());
    ASSERT_NE(view->pictureObject(), nullptr);
    EXPECT_EQ(view->pictureObject()->layer(), MinimapView::kMarkerLayer);
    // where a world point falls in the picture: its corners are the quad's
    const engine::Bounds quad = view->pictureObject()->getComponent<engine::MeshRenderer>()->bounds();
    const auto& pic = *view->picture();
    const auto pixel = [&](float x, float z) {
        const int px = static_cast<int>((x - quad.min().x) / (quad.max().x - quad.min().x) * pic.width);
        const int py = static_cast<int>((quad.max().z - z) / (quad.max().z - quad.min().z) * pic.height);
        const std::uint8_t* p = pic.pixel(px, py);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    const glm::ivec3 building = pixel(30, -20), street = pixel(0, 20), car = pixel(-30, 30);
    EXPECT_GT(building.r, 180);
    EXPECT_LT(building.g, 60);
    EXPECT_LT(street.r, 80);
    EXPECT_NEAR(street.r, street.b, 5);
    EXPECT_EQ(car, street) << "moving bodies are not painted";
    const auto before = view->picture();
    tw.frames(3);
    EXPECT_EQ(view->picture(), before) << "painted once";
}

// An opponent out of the map's range waits on the border with its distance beside it; back in range the
// label goes.
TEST(MinimapTest, AFarOpponentOnTheBorderShowsItsDistance) {
    engine::testing::TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    auto* player = GameObject::create("player");
    auto* view = GameObject::create("Minimap")->addComponent<MinimapView>();
    view->viewRadius = 50.f;
    view->setTargetObject(player);
    auto* opponent = GameObject::create("opponent");
    opponent->transform()->setPosition({0, 0, 240});
    auto* blip = opponent->addComponent<MinimapBlip>();
    tw.frames(2);
    ASSERT_NE(blip->distanceLabel(), nullptr);
    EXPECT_TRUE(blip->distanceLabel()->activeInHierarchy());
    EXPECT_EQ(blip->distanceLabel()->getComponent<engine::ui::Text>()->text(), "240 m");
    // inside the map's frame on screen
    const glm::ivec4 frame = view->getComponent<engine::Camera>()->pixelRect({1280, 720});
    const glm::vec3 at = blip->distanceLabel()->transform()->position();
    EXPECT_GT(at.x, frame.x);
    EXPECT_LT(at.x, frame.x + frame.z);
    EXPECT_GT(at.y, frame.y);
    EXPECT_LT(at.y, frame.y + frame.w);
    opponent->transform()->setPosition({0, 0, 30});
    tw.frames(2);
    EXPECT_FALSE(blip->distanceLabel()->activeInHierarchy());
}

} // namespace

namespace {

// Far opponents crowded in one direction share the border: one distance is shown there, not a pile of
// overlapping ones.
TEST(MinimapTest, CrowdedBorderDotsShowOneDistance) {
    engine::testing::TestWorld tw;
    engine::ui::Canvas::setScreenSize({1280, 720});
    auto* player = GameObject::create("player");
    auto* view = GameObject::create("Minimap")->addComponent<MinimapView>();
    view->viewRadius = 50.f;
    view->setTargetObject(player);
    std::vector<MinimapBlip*> blips;
    for (float z : {200.f, 240.f, 300.f}) {
        auto* o = GameObject::create("opponent");
        o->transform()->setPosition({2, 0, z});
        blips.push_back(o->addComponent<MinimapBlip>());
    }
    tw.frames(2);
    int shown = 0;
    for (auto* b : blips)
        shown += b->distanceLabel() && b->distanceLabel()->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

} // namespace

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "kits/cameras/BikeFollowCamera.h"
#include "kits/cameras/CameraCollision.h"
#include "kits/cameras/FlightCameraView.h"
#include "kits/vehicles/ChaseCamera.h"
#include "tests/kits/KitFixtures.h"

using namespace engine;
using kits::cameras::CameraBoom;

namespace {

struct CameraCollisionTest : ::testing::Test {
    engine::testing::TestWorld tw;
    const glm::vec3 pivot{0, 2, 0}, desired{0, 2, -6};
    bool touches(const glm::vec3& p, float r) {
        Physics::syncTransforms();
        return !Physics::overlapSphere(p, r).empty();
    }
};

} // namespace

// A thin post just beside the line from the body to the camera: a line along the middle misses it, the
// swept sphere does not, so the camera never grazes it.
TEST_F(CameraCollisionTest, TheSweptSphereFindsWhatTheMiddleLineMisses) {
    kits_test::visibleBox("post", {0.2f, 2, -4}, {0.1f, 4, 0.1f});
    Physics::syncTransforms();
    const float free = kits::cameras::freeBoomLength(pivot, {0, 0, -1}, 6.f, 0.3f, nullptr);
    EXPECT_LT(free, 4.f);
    EXPECT_FALSE(touches(pivot + glm::vec3(0, 0, -free), 0.29f));
}

// A wall that comes between body and camera: the arm shortens over several frames (no jump), the camera
// is never inside it; once it is gone the arm grows back slowly, not at once.
TEST_F(CameraCollisionTest, TheArmPullsInSmoothlyNeverIntoTheWallAndLetsOutSlowly) {
    CameraBoom boom;
    const float dt = 1.f / 60.f;
    EXPECT_FLOAT_EQ(glm::distance(boom.place(pivot, desired, nullptr, dt), pivot), 6.f);
    auto* wall = kits_test::visibleBox("wall", {0, 2, -8}, {10, 6, 0.4f});
    // the wall slides in towards the body, 3 m/s
    float last = 6.f, biggestStep = 0.f;
    for (int i = 0; i < 90; ++i) {
        wall->transform()->setPosition({0, 2, -8.f + 3.f * dt * static_cast<float>(i)});
        Physics::syncTransforms();
        const glm::vec3 at = boom.place(pivot, desired, nullptr, dt);
        // (Bullet reports contacts a few centimetres early: the probe is a little smaller than the clearance)
        ASSERT_FALSE(touches(at, boom.radius * 0.8f)) << "frame " << i;
        const float length = glm::distance(at, pivot);
        biggestStep = std::max(biggestStep, last - length);
        last = length;
    }
    EXPECT_LT(last, 4.f);
    EXPECT_LT(biggestStep, 0.3f) << "pulled in smoothly";
    wall->setActive(false);
    for (int i = 0; i < 12; ++i)
        boom.place(pivot, desired, nullptr, dt);
    const float afterAFifth = boom.length();
    EXPECT_LT(afterAFifth, last + 0.5f * (6.f - last)) << "let out slowly";
    for (int i = 0; i < 300; ++i)
        boom.place(pivot, desired, nullptr, dt);
    EXPECT_NEAR(boom.length(), 6.f, 0.05f);
}

// Every follow camera frames its body in the lower part of the view, so the road ahead fills the middle.
TEST_F(CameraCollisionTest, FollowCamerasShowTheBodyBelowTheMiddleOfTheView) {
    kits_test::ground();
    const glm::vec2 screen(1280, 720);
    const auto check = [&](const char* name, auto* follow, float bodyHeight) {
        SCOPED_TRACE(name);
        auto* body = GameObject::create("body");
        body->transform()->setPosition({0, 0, 0});
        follow->target = body->transform();
        follow->snap();
        const auto* cam = follow->gameObject()->template getComponent<Camera>();
        const auto onScreen = cam->worldToScreenPoint(glm::vec3(0, bodyHeight, 0), screen);
        ASSERT_TRUE(onScreen);
        EXPECT_LT(onScreen->y, screen.y * 0.42f) << "the top of the body is below the middle";
        EXPECT_GT(onScreen->y, screen.y * 0.05f) << "and still in view";
    };
    const auto camera = [](const char* n) {
        auto* go = GameObject::create(n);
        go->addComponent<Camera>();
        return go;
    };
    check("motorbike", camera("bike")->addComponent<kits::cameras::BikeFollowCamera>(), 1.7f);
    check("flying bike", camera("fly")->addComponent<kits::cameras::FlightCameraView>(), 1.7f);
    check("car", camera("car")->addComponent<kits::vehicles::ChaseCamera>(), 1.5f);
}

// Backed against a wall the arm has no room: the camera would sit in the rider's back, so the body is not
// drawn while the camera is in it (markers for other views stay), and is drawn again once there is room.
TEST_F(CameraCollisionTest, ACameraPushedIntoTheBodyStopsDrawingItUntilThereIsRoomAgain) {
    kits_test::ground();
    auto* body = GameObject::create("bike");
    auto* seat = GameObject::create("rider");
    seat->transform()->setParent(body->transform(), false);
    auto* rider = seat->addComponent<MeshRenderer>(PrimitiveMesh::Capsule);
    auto* mapDot = GameObject::create("mapDot");
    mapDot->transform()->setParent(body->transform(), false);
    mapDot->setLayer(30);
    auto* dot = mapDot->addComponent<MeshRenderer>(PrimitiveMesh::Sphere);
    auto* go = GameObject::create("bikeCamera");
    go->addComponent<Camera>()->setCullingMask(~(1u << 30));
    auto* follow = go->addComponent<kits::cameras::BikeFollowCamera>();
    follow->target = body->transform();
    auto* wall = kits_test::visibleBox("wall", {0, 2, -1.2f}, {10, 8, 0.4f}); // right behind the bike
    follow->snap();
    tw.frames(2);
    EXPECT_TRUE(follow->bodyHidden());
    EXPECT_FALSE(rider->enabled());
    EXPECT_TRUE(dot->enabled()) << "the minimap's marker is not this camera's to hide";
    destroy(wall);
    tw.advance(3.0);
    EXPECT_FALSE(follow->bodyHidden());
    EXPECT_TRUE(rider->enabled());
}

// The flying bike hovering with its back to the city's edge: a low wall with an invisible barrier above it
// that nothing flies over. The barrier is there for bodies: the arm keeps its length through it instead of
// folding the camera into the rider, while the drawn wall below still stops the view.
TEST_F(CameraCollisionTest, TheViewLooksThroughABarrierThatDrawsNothing) {
    kits_test::ground();
    kits_test::visibleBox("edgeWall", {0, 1.5f, -3}, {60, 3, 1.2f});
    kits_test::staticBox("barrier", {0, 201.5f, -3}, {60, 397, 1.2f});
    auto* bike = GameObject::create("flyingBike");
    bike->addComponent<MeshRenderer>(PrimitiveMesh::Box);
    auto* go = GameObject::create("flyCamera");
    go->addComponent<Camera>();
    auto* view = go->addComponent<kits::cameras::FlightCameraView>();
    view->target = bike->transform();
    const auto armAt = [&](float altitude) {
        bike->transform()->setPosition({0, altitude, 0});
        Physics::syncTransforms();
        view->snap();
        tw.advance(1.0);
        return glm::distance(go->transform()->position(),
                             bike->transform()->position() + glm::vec3(0, view->lookHeight, 0));
    };
    const float free = std::hypot(view->distance, view->height);
    EXPECT_GT(armAt(12.f), free * 0.9f) << "through the barrier";
    EXPECT_FALSE(view->bodyHidden());
    EXPECT_LT(armAt(0.5f), free * 0.7f) << "the wall itself is drawn and stops the view";
}

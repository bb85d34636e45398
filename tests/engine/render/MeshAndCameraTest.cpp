#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

// Only the kinds listed here are tested, so a new primitive has to be added by hand.
constexpr PrimitiveMesh kAllMeshes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                        PrimitiveMesh::Capsule, PrimitiveMesh::Plane};

} // namespace

// Every triangle faces away from the shape's centre (the renderer culls back faces), its vertex normals
// agree with it, and the vertices stay inside the stated half extents, touching them.
TEST(PrimitiveMeshes, TrianglesFaceOutwardAndFitTheirExtents) {
    for (PrimitiveMesh kind : kAllMeshes) {
        SCOPED_TRACE(primitiveMeshName(kind));
        const MeshData& m = primitiveMeshData(kind);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const glm::vec3 half = primitiveHalfExtents(kind);
        // Collects the largest absolute coordinate on each axis. Comparing it with half after the
        // loop catches a mesh that is too small, which the per-vertex check lets through.
        glm::vec3 reach(0);
        for (const auto& p : m.positions) {
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p), half + 1e-4f)));
            reach = glm::max(reach, glm::abs(p));
        }
        EXPECT_NEAR(glm::length(reach - half), 0, 1e-3);
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
            // The direction follows the winding: a = (0,0,0), b = (1,0,0), c = (0,1,0) gives
            // (0,0,1), and swapping b and c turns it round.
            glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-9f) continue; // a sliver at a pole
            glm::vec3 centroid = (a + b + c) / 3.f;
            // The solid shapes surround the origin, so a triangle's centroid points outward. The
            // plane's centroids lie in the plane itself and would give a dot product of 0, hence
            // the fixed +y.
            glm::vec3 outward = kind == PrimitiveMesh::Plane ? glm::vec3(0, 1, 0) : centroid;
            if (glm::dot(n, outward) <= 0) ++wrong;
            if (glm::dot(n, m.normals[m.indices[i]]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshRendererBounds, FollowTheTransform) {
    TestWorld tw;
    GameObject* o = GameObject::create("Tower");
    o->transform()->setPosition({10, 5, -2});
    // The box is one unit wide, so this scale gives half sizes of (1, 5, 2) before the turn.
    o->transform()->setLocalScale({2, 10, 4});
    o->transform()->setEulerAngles({0, 90, 0});
    auto* r = o->addComponent<MeshRenderer>(PrimitiveMesh::Box);
    Bounds b = r->bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(10, 5, -2)), 0, 1e-4);
    // turned a quarter round y, the box's x and z sizes swap
    EXPECT_NEAR(glm::distance(b.extents, glm::vec3(2, 5, 1)), 0, 1e-4);
}

struct CameraFixture : ::testing::Test {
    TestWorld tw;
    Camera* cam = nullptr;
    const glm::vec2 screen{800, 600};
    // Runs before each test, so each one starts with a new world holding just this camera.
    void SetUp() override {
        GameObject* o = GameObject::create("Main Camera");
        o->transform()->setPosition({0, 0, -10});
        cam = o->addComponent<Camera>();
    }
};

TEST_F(CameraFixture, ProjectsPointsInFrontAndRefusesPointsBehind) {
    auto centre = cam->worldToScreenPoint({0, 0, 0}, screen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 400, 1e-3);
    EXPECT_NEAR(centre->y, 300, 1e-3);
    // z is the distance in front of the camera in world units, here from -10 to 0, and not a depth
    // between 0 and 1.
    EXPECT_NEAR(centre->z, 10, 1e-4);
    // right of the camera is +x on screen, up is +y
    auto right = cam->worldToScreenPoint({1, 1, 0}, screen);
    ASSERT_TRUE(right);
    EXPECT_GT(right->x, 400);
    EXPECT_GT(right->y, 300);
    // The point lies 10 units behind the camera. It gives an empty result, as dividing by a
    // negative depth would put a mirrored point on the screen.
    EXPECT_FALSE(cam->worldToScreenPoint({0, 0, -20}, screen));
}

TEST_F(CameraFixture, RaysThroughScreenPointsMeetTheProjectedPoints) {
    const glm::vec3 target(3, -2, 5);
    auto p = cam->worldToScreenPoint(target, screen);
    ASSERT_TRUE(p);
    Ray ray = cam->screenPointToRay({p->x, p->y}, screen);
    // Directions are compared, not points, so the test holds wherever along the line the ray
    // starts. The 0.99999 below allows about a quarter of a degree.
    glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
}

TEST_F(CameraFixture, ViewportRectangleMapsIntoItsCorner) {
    // The fractions are of the screen: 0.75 * 800 = 600, 0.5 * 600 = 300, size 200 x 300. The
    // centre is then 600 + 100 = 700 and 300 + 150 = 450.
    cam->setRect({0.75f, 0.5f, 0.25f, 0.5f});
    EXPECT_EQ(cam->pixelRect(screen), glm::ivec4(600, 300, 200, 300));
    auto centre = cam->worldToScreenPoint({0, 0, 0}, screen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 700, 1e-3);
    EXPECT_NEAR(centre->y, 450, 1e-3);
    // a rectangle reaching past the screen is cut at its edge
    cam->setRect({0.9f, 0.9f, 0.5f, 0.5f});
    // The left edge is 0.9 * 800 = 720. The full width of 400 would reach 1120, so 800 - 720 = 80
    // is left; in height 600 - 540 = 60.
    EXPECT_EQ(cam->pixelRect(screen), glm::ivec4(720, 540, 80, 60));
}

TEST_F(CameraFixture, MainIsTheTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* second = GameObject::create("Other");
    auto* other = second->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // The tag decides, ahead of creation order; a tagged camera that is disabled is passed over
    // again.
    second->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    other->setEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
}

// The cameras are kept as they are switched on and off rather than searched for every frame: the answers
// must still follow the hierarchy (not the order the cameras came in), activation and destruction.
TEST_F(CameraFixture, MainFollowsTheHierarchyWhateverOrderTheCamerasCameIn) {
    cam->gameObject()->setTag("MainCamera");
    GameObject* later = GameObject::create("Later");
    auto* laterCam = later->addComponent<Camera>();
    later->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    later->transform()->setAsFirstSibling(); // now first in the hierarchy
    EXPECT_EQ(Camera::main(), laterCam);
    later->setActive(false);
    EXPECT_EQ(Camera::main(), cam);
    later->setActive(true);
    EXPECT_EQ(Camera::main(), laterCam);
    // one about to be destroyed is no longer the main camera, nor among all cameras
    destroy(later);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});
    tw.frames(1);
    EXPECT_EQ(Camera::main(), cam);
    // a camera drawing into a texture is never the untagged fallback
    cam->gameObject()->setTag("Untagged");
    auto* texture = GameObject::create("Picture")->addComponent<Camera>();
    texture->setTargetTexture(std::make_shared<RenderTexture>(glm::ivec2(64, 64)));
    texture->transform()->setAsFirstSibling();
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraFixture, AllCamerasAreOrderedByDepth) {
    auto* b = GameObject::create("Minimap")->addComponent<Camera>();
    // The camera created later must come first, which shows that depth orders the list and not
    // creation.
    b->setDepth(-1);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], cam);
}

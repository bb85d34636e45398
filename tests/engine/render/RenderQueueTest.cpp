#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

namespace {

struct QueueFixture : ::testing::Test {
    TestWorld tw;
    Camera* cam = nullptr;
    const glm::vec2 screen{1280, 720};
    void SetUp() override {
        GameObject* o = GameObject::create("Main Camera");
        o->transform()->setPosition({0, 0, -20});
        cam = o->addComponent<Camera>();
    }
    MeshRenderer* add(PrimitiveMesh mesh, glm::vec3 at, glm::vec4 color = {1, 1, 1, 1}) {
        GameObject* o = GameObject::create("Shape");
        o->transform()->setPosition(at);
        return o->addComponent<MeshRenderer>(mesh, color);
    }
    int instances(const CameraPass& p) {
        int n = 0;
        for (const auto& b : p.batches)
            n += int(b.instances.size());
        return n;
    }
};

} // namespace

// A city of thousands of boxes costs one draw call per mesh kind, split only at the batch limit.
TEST_F(QueueFixture, ManyBoxesShareFewBatches) {
    for (int i = 0; i < 5000; ++i)
        add(PrimitiveMesh::Box, {float(i % 50) * 0.3f - 7, float(i / 50) * 0.1f - 5, 10});
    add(PrimitiveMesh::Sphere, {0, 0, 0});
    CameraPass pass = buildCameraPass(*cam, screen);
    EXPECT_EQ(pass.visible, 5001);
    EXPECT_EQ(instances(pass), 5001);
    ASSERT_EQ(pass.batches.size(), 3u); // 4096 + 904 boxes, one sphere
    for (const auto& b : pass.batches) {
        EXPECT_LE(b.instances.size(), kMaxInstancesPerBatch);
        EXPECT_FALSE(b.transparent);
    }
}

TEST_F(QueueFixture, LeavesOutWhatIsHiddenBehindOrMaskedOut) {
    add(PrimitiveMesh::Box, {0, 0, 0});
    add(PrimitiveMesh::Box, {0, 0, -40});                  // behind the camera
    add(PrimitiveMesh::Box, {500, 0, 0});                  // far to the side
    add(PrimitiveMesh::Box, {0, 0, 5000});                 // beyond the far plane
    add(PrimitiveMesh::Box, {0, 1, 0})->setEnabled(false); // switched off
    GameObject* inactive = add(PrimitiveMesh::Box, {0, 2, 0})->gameObject();
    inactive->setActive(false);
    MeshRenderer* masked = add(PrimitiveMesh::Box, {0, 3, 0});
    masked->gameObject()->setLayer(5);
    cam->setCullingMask(~(1u << 5));
    MeshRenderer* destroyed = add(PrimitiveMesh::Box, {0, 4, 0});
    destroy(destroyed->gameObject());
    tw.frames(1);

    CameraPass pass = buildCameraPass(*cam, screen);
    EXPECT_EQ(pass.visible, 1);
    EXPECT_EQ(instances(pass), 1);
    EXPECT_EQ(pass.culled, 4); // behind, side, far, masked

    // a large object whose centre is off screen but which reaches into view is drawn
    GameObject* wall = add(PrimitiveMesh::Box, {60, 0, 0})->gameObject();
    wall->transform()->setLocalScale({100, 1, 1});
    EXPECT_EQ(buildCameraPass(*cam, screen).visible, 2);
    // switched on again, it is drawn again
    inactive->setActive(true);
    EXPECT_EQ(buildCameraPass(*cam, screen).visible, 3);
}

TEST_F(QueueFixture, TransparentSurfacesComeLastFromFarToNear) {
    add(PrimitiveMesh::Box, {0, 0, 0});
    add(PrimitiveMesh::Box, {0, 0, 1}, {1, 0, 0, 0.5f});
    add(PrimitiveMesh::Box, {0, 0, 9}, {0, 1, 0, 0.5f});
    add(PrimitiveMesh::Sphere, {0, 0, 5}, {0, 0, 1, 0.5f});
    CameraPass pass = buildCameraPass(*cam, screen);
    ASSERT_EQ(pass.batches.size(), 4u);
    EXPECT_FALSE(pass.batches[0].transparent);
    std::vector<float> greens, order;
    for (std::size_t i = 1; i < pass.batches.size(); ++i) {
        ASSERT_TRUE(pass.batches[i].transparent);
        order.push_back(pass.batches[i].instances[0].model[3].z);
    }
    EXPECT_EQ(order, (std::vector<float>{9, 5, 1}));
    EXPECT_EQ(pass.batches[2].mesh, primitiveMesh(PrimitiveMesh::Sphere));
}

// Near surfaces are drawn first so that what they hide fails the depth test before it is shaded; the
// ground the camera stands over counts as near however far away its centre is.
TEST_F(QueueFixture, OpaqueSurfacesComeNearToFar) {
    add(PrimitiveMesh::Box, {0, 0, 30});
    add(PrimitiveMesh::Box, {0, 0, 5});
    add(PrimitiveMesh::Sphere, {0, 0, 60});
    add(PrimitiveMesh::Sphere, {0, 0, 2});
    GameObject* ground = add(PrimitiveMesh::Cylinder, {0, -3, 400})->gameObject();
    ground->transform()->setLocalScale({1000, 1, 1000});
    CameraPass pass = buildCameraPass(*cam, screen);
    ASSERT_EQ(pass.batches.size(), 3u);
    EXPECT_EQ(pass.batches[0].mesh, primitiveMesh(PrimitiveMesh::Cylinder));
    EXPECT_EQ(pass.batches[1].mesh, primitiveMesh(PrimitiveMesh::Sphere));
    EXPECT_EQ(pass.batches[1].instances[0].model[3].z, 2);
    EXPECT_EQ(pass.batches[1].instances[1].model[3].z, 60);
    EXPECT_EQ(pass.batches[2].instances[0].model[3].z, 5);
}

// Only what stands up throws a shadow: surfaces marked flat and casters smaller than the map can show
// are left out of the shadow map.
TEST_F(QueueFixture, ShadowCastersLeaveOutFlatAndTinyThings) {
    add(PrimitiveMesh::Box, {0, 0, 0});
    add(PrimitiveMesh::Box, {3, 0, 0})->material().castShadows = false;
    add(PrimitiveMesh::Box, {-3, 0, 0})->gameObject()->transform()->setLocalScale(glm::vec3(0.05f));
    add(PrimitiveMesh::Box, {0, 3, 0}, {1, 1, 1, 0.5f});
    const glm::mat4 light = glm::ortho(-20.f, 20.f, -20.f, 20.f, -50.f, 50.f);
    const auto items = collectRenderItems();
    auto count = [](const std::vector<DrawBatch>& batches) {
        std::size_t n = 0;
        for (const auto& b : batches)
            n += b.instances.size();
        return n;
    };
    EXPECT_EQ(count(buildShadowBatches(light, items)), 2u);            // the box and the tiny box
    EXPECT_EQ(count(buildShadowBatches(light, items, ~0u, 0.2f)), 1u); // only the box
}

TEST_F(QueueFixture, InstancesCarryTheMaterial) {
    MeshRenderer* r = add(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
    r->material().emission = {0.1f, 0.1f, 0};
    r->material().unlit = true;
    CameraPass pass = buildCameraPass(*cam, screen);
    ASSERT_EQ(pass.batches.size(), 1u);
    const InstanceData& d = pass.batches[0].instances[0];
    EXPECT_EQ(d.color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(d.emission, glm::vec4(0.1f, 0.1f, 0, 1));
    EXPECT_EQ(pass.batches[0].mesh, primitiveMesh(PrimitiveMesh::Cylinder));
}

TEST(RenderRegistry, EmptiesWithTheWorld) {
    {
        TestWorld tw;
        GameObject::create("Box")->addComponent<MeshRenderer>();
        EXPECT_EQ(activeMeshRenderers().size(), 1u);
    }
    TestWorld fresh;
    EXPECT_TRUE(activeMeshRenderers().empty());
}

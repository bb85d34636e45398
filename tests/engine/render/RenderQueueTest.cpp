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
    // Counts what is really stored in the batches, so that a test can compare it with the pass's
    // own visible counter.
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
    // The grid runs from x = -7 to 7.7 and y = -5 to 4.9, 30 units from the camera, so every box
    // is in view and none is culled.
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
    // The disabled, inactive and destroyed boxes are in neither count: of the eight added, one is
    // visible and four are culled.
    EXPECT_EQ(pass.culled, 4); // behind, side, far, masked

    // a large object whose centre is off screen but which reaches into view is drawn
    GameObject* wall = add(PrimitiveMesh::Box, {60, 0, 0})->gameObject();
    // With a box one unit wide, the wall spans x = 10 to 110. Culling by its centre at 60 alone
    // would wrongly drop it.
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
    // Batch 0 is the opaque box. Column 3 of the model matrix holds the position, and from z = -20
    // the depths 9, 5 and 1 are 29, 25 and 21 units away. The sphere lies between the two boxes,
    // so these cannot share a batch without breaking the order.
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
    // large enough to keep their fine shape at 80 m
    add(PrimitiveMesh::Sphere, {0, 0, 60})->transform()->setLocalScale(glm::vec3(3));
    add(PrimitiveMesh::Sphere, {0, 0, 2})->transform()->setLocalScale(glm::vec3(3));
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

// A round shape that covers a few pixels is drawn with the coarse version of its mesh; near, or a box (which
// has no coarser form), it keeps its own. The shadow map chooses the same way by its texel size.
TEST_F(QueueFixture, SmallRoundShapesAreDrawnCoarse) {
    add(PrimitiveMesh::Sphere, {0, 0, 0});     // 20 m away: a hundred pixels across
    add(PrimitiveMesh::Sphere, {0, 0, 400});   // a few pixels
    add(PrimitiveMesh::Cylinder, {2, 0, 400}); // a few pixels
    add(PrimitiveMesh::Box, {-2, 0, 400});     // a few pixels
    CameraPass pass = buildCameraPass(*cam, screen);
    auto drawn = [&](const MeshHandle& mesh) {
        std::size_t n = 0;
        for (const auto& b : pass.batches)
            if (b.mesh == mesh) n += b.instances.size();
        return n;
    };
    EXPECT_EQ(drawn(primitiveMesh(PrimitiveMesh::Sphere)), 1u);
    EXPECT_EQ(drawn(coarsePrimitiveMesh(PrimitiveMesh::Sphere)), 1u);
    EXPECT_EQ(drawn(coarsePrimitiveMesh(PrimitiveMesh::Cylinder)), 1u);
    EXPECT_EQ(drawn(primitiveMesh(PrimitiveMesh::Box)), 1u);
    EXPECT_LT(coarsePrimitiveMesh(PrimitiveMesh::Sphere)->indices.size() * 3,
              primitiveMesh(PrimitiveMesh::Sphere)->indices.size());
    const auto coarseCasters = buildShadowBatches(glm::ortho(-500.f, 500.f, -500.f, 500.f, -500.f, 500.f),
                                                  collectRenderItems(), ~0u, 0, 10.f);
    for (const auto& b : coarseCasters)
        EXPECT_NE(b.mesh, primitiveMesh(PrimitiveMesh::Sphere)) << "a metre-wide sphere under a 10 m limit";
}

// A character's parts are meshes of their own, each drawn once or twice: they are put together into one
// mesh for each look, moved into place (a mirrored part keeps its normals pointing out), coloured by their
// materials; meshes drawn many times, pictured ones and the shared primitives keep their own batches.
TEST_F(QueueFixture, FewTimesDrawnPartsArePutTogetherIntoOneMeshPerLook) {
    auto part = std::make_shared<MeshData>(primitiveMeshData(PrimitiveMesh::Box));
    part->colors.assign(part->positions.size(), glm::vec4(0.5f, 1, 1, 1));
    auto other = std::make_shared<MeshData>(primitiveMeshData(PrimitiveMesh::Sphere));
    auto place = [&](MeshHandle mesh, glm::vec3 at, glm::vec4 color) {
        Material look;
        look.color = color;
        GameObject* o = GameObject::create("Part");
        o->transform()->setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), look);
    };
    place(part, {2, 0, 0}, {1, 0, 0, 1});
    MeshRenderer* mirrored = place(part, {-2, 0, 0}, {0, 1, 0, 1});
    mirrored->transform()->setLocalScale({-1, 1, 1});
    place(other, {0, 2, 0}, {1, 1, 1, 1});
    place(other, {0, -2, 0}, {1, 1, 1, 1})->material().emission = {1, 0, 0}; // another look
    MeshRenderer* pictured = place(part, {0, 0, 3}, {1, 1, 1, 1});
    pictured->material().texture = std::make_shared<Picture>();
    auto many = std::make_shared<MeshData>(primitiveMeshData(PrimitiveMesh::Capsule));
    for (std::size_t i = 0; i < kMergeBelowInstances; ++i)
        place(many, {float(i % 16) * 0.5f - 4, 3 + float(i / 16) * 0.5f, 0}, {1, 1, 1, 1});
    add(PrimitiveMesh::Box, {0, -3, 0});

    CameraPass pass = buildCameraPass(*cam, screen);
    std::vector<const DrawBatch*> merged;
    int own = 0;
    for (const auto& b : pass.batches)
        if (b.merged)
            merged.push_back(&b);
        else
            ++own;
    EXPECT_EQ(own, 3); // the pictured part, the many capsules, the primitive box
    ASSERT_EQ(merged.size(), 2u);
    const DrawBatch& plain = *merged[0];
    EXPECT_EQ(plain.parts, 3);
    ASSERT_EQ(plain.instances.size(), 1u);
    EXPECT_EQ(plain.instances[0].model, glm::mat4(1));
    const std::size_t box = part->positions.size();
    ASSERT_EQ(plain.mesh->positions.size(), box * 2 + other->positions.size());
    ASSERT_EQ(plain.mesh->indices.size(), part->indices.size() * 2 + other->indices.size());
    for (std::size_t k = 0; k < 2; ++k) {
        const float x = k == 0 ? 2.f : -2.f; // the order they came in
        const glm::vec4 colour = k == 0 ? glm::vec4(0.5f, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
        for (std::size_t v = 0; v < box; ++v) {
            const glm::vec3 local = part->positions[v];
            const glm::vec3 world = plain.mesh->positions[k * box + v];
            EXPECT_NEAR(world.x, x + (k == 0 ? local.x : -local.x), 1e-5f);
            EXPECT_NEAR(world.y, local.y, 1e-5f);
            EXPECT_EQ(plain.mesh->colors[k * box + v], colour);
            // outwards from the part's centre, mirrored or not
            const glm::vec3 n = plain.mesh->normals[k * box + v];
            EXPECT_GT(glm::dot(n, world - glm::vec3(x, 0, 0)), 0.f);
        }
    }
    // the mirrored copy is wound the other way round, so that it still faces out
    const std::size_t t = part->indices.size();
    EXPECT_EQ(plain.mesh->indices[0], part->indices[0]);
    EXPECT_EQ(plain.mesh->indices[t], part->indices[0] + box);
    EXPECT_EQ(plain.mesh->indices[t + 1], part->indices[2] + box);
    EXPECT_EQ(plain.mesh->indices[t + 2], part->indices[1] + box);
    EXPECT_EQ(merged[1]->parts, 1);
    EXPECT_EQ(merged[1]->instances[0].emission, glm::vec4(1, 0, 0, 0));
}

TEST_F(QueueFixture, InstancesCarryTheMaterial) {
    MeshRenderer* r = add(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
    r->material().emission = {0.1f, 0.1f, 0};
    r->material().unlit = true;
    CameraPass pass = buildCameraPass(*cam, screen);
    ASSERT_EQ(pass.batches.size(), 1u);
    const InstanceData& d = pass.batches[0].instances[0];
    EXPECT_EQ(d.color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    // Three numbers of emission go in and four come out; the last is expected to be 1 with unlit
    // set.
    EXPECT_EQ(d.emission, glm::vec4(0.1f, 0.1f, 0, 1));
    EXPECT_EQ(pass.batches[0].mesh, primitiveMesh(PrimitiveMesh::Cylinder));
}

TEST(RenderRegistry, EmptiesWithTheWorld) {
    {
        // The inner scope ends this world before the next one starts; a renderer left registered
        // would show up in the second check.
        TestWorld tw;
        GameObject::create("Box")->addComponent<MeshRenderer>();
        EXPECT_EQ(activeMeshRenderers().size(), 1u);
    }
    TestWorld fresh;
    EXPECT_TRUE(activeMeshRenderers().empty());
}

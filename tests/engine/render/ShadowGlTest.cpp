/*
 * Checks the sun's shadows by rendering one scene with them on and then off, and comparing floor
 * pixels. The fixture sets up the camera, sun, floor and raised block; floorAt maps world points
 * to pixels of a capture. The switch must be set before each capture, and the camera must stay put
 * between capture and reading, because floorAt projects with its current state.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

struct ShadowSuite : engine::testing::GlWindowSuite<320, 240> {
    TestWorld tw;
    TempDir tmp;
    Camera* cam = nullptr;
    Light* sun = nullptr;
    glm::ivec2 size{320, 240};

    void SetUp() override {
        if (!renderer) GTEST_SKIP() << skipReason;
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 25, 0});
        c->transform()->setEulerAngles({90, 0, 0}); // straight down
        cam = c->addComponent<Camera>();
        GameObject* s = GameObject::create("Sun");
        s->transform()->setEulerAngles({45, 0, 0}); // down and along +z
        sun = s->addComponent<Light>();
        sun->setColor({1, 1, 1});
        sun->setShadowStrength(1);
        GameObject* floor = GameObject::create("Floor");
        floor->transform()->setLocalScale({4, 1, 4});
        floor->addComponent<MeshRenderer>(PrimitiveMesh::Plane, glm::vec4(1, 1, 1, 1));
        GameObject* b = GameObject::create("Block");
        b->transform()->setPosition({-6, 4, -6});
        b->transform()->setLocalScale({2, 2, 2});
        b->addComponent<MeshRenderer>(PrimitiveMesh::Box, glm::vec4(1, 0, 0, 1));
    }

    // A failed projection is reported but the test goes on with a zero colour, so later colour
    // checks may fail as a result of it.
    glm::ivec4 floorAt(const Picture& p, glm::vec3 world) {
        auto s = cam->worldToScreenPoint(world, glm::vec2(size));
        EXPECT_TRUE(s.has_value());
        return s ? pixelAt(p, int(s->x), int(s->y)) : glm::ivec4(0);
    }
};

} // namespace

// A block 4 m up throws its shadow 4 m further along the light onto the floor; the rest of the floor is lit.
TEST_F(ShadowSuite, ABlockShadowsTheFloorWhereTheLightFallsPastIt) {
    sun->setShadows(true);
    Picture p = capture(size, tmp.path());
    const glm::ivec4 shadowed = floorAt(p, {-6, 0, -2}), lit = floorAt(p, {6, 0, 6}),
                     beside = floorAt(p, {-2.5f, 0, -2});
    EXPECT_LT(shadowed.g, lit.g - 60) << "the floor under the block's shadow is darker";
    EXPECT_GT(beside.g, lit.g - 10) << "the shadow stays the block's size";
    // Floor and block take two draws in the view itself, so a higher count has to come from
    // drawing them again for the shadow.
    EXPECT_GT(renderer->lastFrame().meshDrawCalls, 2) << "the shadow pass draws the casters";

    sun->setShadows(false);
    Picture off = capture(size, tmp.path());
    // Compares with the lit pixel of the first capture: the same spot that was at least 60 darker
    // must now come within 6 of it.
    EXPECT_NEAR(floorAt(off, {-6, 0, -2}).g, lit.g, 6) << "without shadows the floor is lit evenly";
}

/*
 * Renders a small scene in a 320 x 240 window and checks single pixels of the captured picture.
 * The fixture first builds a camera looking straight down, a slanted sun, a white floor and a red
 * block; a test then changes or adds objects, calls capture, and reads colours through floorAt,
 * which finds the pixel for a world point with the same camera. Scene changes must come before the
 * capture that should show them. Limits are wide or relative to another pixel, so small rounding
 * differences do not matter.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

struct PictureSuite : engine::testing::GlWindowSuite<320, 240> {
    TestWorld tw;
    TempDir tmp;
    Camera* cam = nullptr;
    Light* sun = nullptr;
    glm::ivec2 size{320, 240};

    // Without a renderer the test is skipped here, before cam and sun are set. GoogleTest then
    // leaves out the test body, so the bodies can use both pointers unchecked.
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

    // Uses the same size as the captures, or the projected point would land on the wrong pixel. A
    // point that cannot be projected fails the test without stopping it; the zero colour avoids
    // dereferencing an empty optional.
    glm::ivec4 floorAt(const Picture& p, glm::vec3 world) {
        auto s = cam->worldToScreenPoint(world, glm::vec2(size));
        EXPECT_TRUE(s.has_value());
        return s ? pixelAt(p, int(s->x), int(s->y)) : glm::ivec4(0);
    }
};

} // namespace

// A block 4 m up throws its shadow 4 m further along the light onto the floor; the rest of the floor is lit.
TEST_F(PictureSuite, ABlockShadowsTheFloorWhereTheLightFallsPastIt) {
    sun->setShadows(true);
    Picture p = capture(size, tmp.path());
    // At 45 degrees a point moves as far along z as it falls: the block's centre at height 4 goes
    // from z = -6 to z = -2. The third point keeps that z but lies 3.5 further along x, clear of a
    // shadow about 2 wide.
    const glm::ivec4 shadowed = floorAt(p, {-6, 0, -2}), lit = floorAt(p, {6, 0, 6}),
                     beside = floorAt(p, {-2.5f, 0, -2});
    EXPECT_LT(shadowed.g, lit.g - 60) << "the floor under the block's shadow is darker";
    EXPECT_GT(beside.g, lit.g - 10) << "the shadow stays the block's size";
    EXPECT_GT(renderer->lastFrame().meshDrawCalls, 2) << "the shadow pass draws the casters";

    sun->setShadows(false);
    Picture off = capture(size, tmp.path());
    EXPECT_NEAR(floorAt(off, {-6, 0, -2}).g, lit.g, 6) << "without shadows the floor is lit evenly";
}

// A mesh with a picture and vertex colours: each corner of the quad shows its texel times its colour.
TEST_F(PictureSuite, LoadedMeshesDrawTheirPictureAndVertexColours) {
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-5, 0.1f, -5}, {5, 0.1f, -5}, {5, 0.1f, 5}, {-5, 0.1f, 5}};
    quad->normals.assign(4, {0, 1, 0});
    // The picture's first row belongs to v = 0, so corner 0 with v = 1 takes the blue block and
    // corner 3 with v = 0 the red one.
    quad->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quad->colors = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    quad->indices = {0, 2, 1, 0, 3, 2}; // seen from above
    quad->computeBounds();
    // red green / blue white, in blocks of 4 x 4 texels so that filtering keeps each corner pure
    auto picture = std::make_shared<Picture>();
    picture->width = picture->height = 8;
    const std::uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture->pixels.insert(picture->pixels.end(), colours[(y / 4) * 2 + x / 4],
                                   colours[(y / 4) * 2 + x / 4] + 4);
    Material m;
    m.unlit = true;
    m.texture = picture;
    GameObject* o = GameObject::create("Quad");
    o->addComponent<MeshRenderer>(quad, m);
    Picture p = capture(size, tmp.path());
    auto near = [&](glm::vec3 w) { return floorAt(p, w); };
    const glm::ivec4 bottomLeft = near({-4, 0.1f, -4}), bottomRight = near({4, 0.1f, -4}),
                     topLeft = near({-4, 0.1f, 4});
    EXPECT_GT(bottomLeft.b, 200) << "blue texel";
    EXPECT_LT(bottomLeft.r, 60);
    EXPECT_GT(bottomRight.r, 200) << "white texel";
    EXPECT_GT(bottomRight.g, 200);
    // At (-4, 4) the black corner weighs 0.8 and two white corners 0.1 each, so about 255 * 0.2 =
    // 51 of the red is left.
    EXPECT_LT(topLeft.r + topLeft.g + topLeft.b, 120) << "the black vertex colour darkens the red texel";
}

// Additive particles brighten what is behind them; alpha ones cover it with their colour.
TEST_F(PictureSuite, ParticlesDrawOverTheScene) {
    // On a white floor the blue channel would have no room to rise, and the additive check could
    // not pass.
    GameObject::find("Floor")->getComponent<MeshRenderer>()->setColor({0.3f, 0.3f, 0.3f, 1});
    ParticleSettings s;
    s.bursts = {{0, 40}};
    s.lifetimeMin = s.lifetimeMax = 10;
    s.speedMin = s.speedMax = 0;
    s.radius = 0.5f;
    s.sizeStart = s.sizeEnd = 3;
    s.colors = {{0, {0, 0, 1, 1}}, {1, {0, 0, 1, 1}}};
    GameObject* e = GameObject::create("Glow");
    e->transform()->setPosition({6, 2, 6});
    e->addComponent<ParticleSystem>(s, 3);
    s.blend = ParticleBlend::Alpha;
    s.colors = {{0, {0, 1, 0, 1}}, {1, {0, 1, 0, 1}}};
    GameObject* f = GameObject::create("Cover");
    f->transform()->setPosition({-6, 2, 6});
    f->addComponent<ParticleSystem>(s, 4);
    // The bursts are due at time 0 but need a frame to run in; 40 particles from each of two
    // systems give the 80 counted below.
    tw.frames(1);
    Picture p = capture(size, tmp.path());
    const glm::ivec4 glow = floorAt(p, {6, 2, 6}), cover = floorAt(p, {-6, 2, 6}),
                     plain = floorAt(p, {0, 0, -6});
    EXPECT_GT(glow.b, plain.b + 20) << "light added to the floor";
    EXPECT_GT(glow.r, plain.r / 2) << "and the floor still shows through";
    EXPECT_GT(cover.g, 200);
    EXPECT_LT(cover.r, plain.r / 3) << "blended particles hide the floor";
    EXPECT_EQ(renderer->lastFrame().particleDrawCalls, 2);
    EXPECT_EQ(renderer->lastFrame().particles, 80);
}

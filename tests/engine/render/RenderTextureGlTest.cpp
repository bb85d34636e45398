#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiFixtures.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

constexpr int kStandLayer = 20;

// The screen's camera looks at a white wall on the default layer; far below, a stand camera looks at a
// box on its own layer with a red light of its own, drawing into a 64 x 32 texture.
struct RenderTextureSuite : engine::testing::GlWindowSuite<320, 240> {
    TestWorld tw;
    TempDir tmp;
    glm::ivec2 size{320, 240};
    Camera* stand = nullptr;
    std::shared_ptr<RenderTexture> target = RenderTexture::create(64, 32);

    void SetUp() override {
        if (!renderer) GTEST_SKIP() << skipReason;
        RenderSettings::current().ambientLight = {0, 0, 0};
        GameObject* main = GameObject::create("Main Camera");
        main->setTag("MainCamera");
        main->transform()->setPosition({0, 0, -10});
        main->addComponent<Camera>()->setBackgroundColor({0, 0, 1, 1});
        GameObject::create("Sun")->addComponent<Light>()->setColor({1, 1, 1}); // along +z
        box("wall", {0, 0, 0}, {40, 40, 1}, 0);

        GameObject* s = GameObject::create("StandCamera");
        s->transform()->setPosition({0, -600, -10});
        stand = s->addComponent<Camera>();
        stand->setTargetTexture(target);
        stand->setCullingMask(1u << kStandLayer);
        stand->setBackgroundColor({0, 0, 0, 0});
        stand->setAtmosphere(false);
        stand->setFieldOfView(40);
        GameObject* l = GameObject::create("StandLight");
        auto* red = l->addComponent<Light>();
        red->setColor({1, 0, 0});
        stand->setLight(red);
    }

    MeshRenderer* box(const char* name, glm::vec3 position, glm::vec3 scale, int layer) {
        GameObject* o = GameObject::create(name);
        o->setLayer(layer);
        o->transform()->setPosition(position);
        o->transform()->setLocalScale(scale);
        return o->addComponent<MeshRenderer>(PrimitiveMesh::Box, glm::vec4(1));
    }
    static glm::ivec4 texel(const Picture& p, int x, int yFromTop) {
        const std::uint8_t* px = p.pixel(x, yFromTop);
        return {px[0], px[1], px[2], px[3]};
    }
};

} // namespace

TEST_F(RenderTextureSuite, ACameraDrawsOnlyItsLayerIntoItsTextureUnderItsOwnLight) {
    Picture none;
    EXPECT_FALSE(renderer->readTexture(target, none)) << "nothing was drawn into it yet";
    box("model", {-1.5f, -600, 0}, {2, 2, 2}, kStandLayer); // left of the stand's view
    box("stranger", {1.5f, -600, 0}, {2, 2, 2}, 0);         // right of it, on the default layer
    const Picture screen = capture(size, tmp.path());
    Picture t;
    ASSERT_TRUE(renderer->readTexture(target, t));
    ASSERT_EQ(t.width, 64);
    ASSERT_EQ(t.height, 32);
    const glm::ivec4 model = texel(t, 20, 16), stranger = texel(t, 44, 16), background = texel(t, 2, 2);
    EXPECT_GT(model.r, 200) << "the stand's box, lit by the stand's red light";
    EXPECT_LT(model.g, 20);
    EXPECT_EQ(model.a, 255);
    EXPECT_EQ(stranger, glm::ivec4(0)) << "a box of another layer is left out";
    EXPECT_EQ(background, glm::ivec4(0)) << "cleared to transparent";

    // the screen shows the main camera's view, lit by the scene's white sun, not the stand's light
    const glm::ivec4 wall = pixelAt(screen, 160, 120);
    EXPECT_GT(wall.g, 200);
    EXPECT_NEAR(wall.r, wall.g, 2);
    EXPECT_EQ(renderer->lastFrame().cameras, 2);
    EXPECT_EQ(Light::main()->gameObject()->name(), "Sun");
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Main Camera");
}

TEST_F(RenderTextureSuite, ARawImageShowsTheTextureUprightOverTheScene) {
    // red above, nothing below: the picture must not come out upside down
    box("upper", {0, -600 + 2.5f, 0}, {20, 5, 1}, kStandLayer);
    stand->setBackgroundColor({0, 1, 0, 1});
    auto* canvas = uitest::makeCanvas("Canvas", glm::vec2(size), 1);
    auto* image = uitest::makeElement(canvas->gameObject(), "model", {0.5f, 0.5f}, {128, 64})
                      ->addComponent<ui::RawImage>();
    image->setRenderTexture(target);
    const Picture screen = capture(size, tmp.path());
    const glm::ivec4 upper = pixelAt(screen, 160, 120 + 24), lower = pixelAt(screen, 160, 120 - 24),
                     outside = pixelAt(screen, 10, 10);
    EXPECT_GT(upper.r, 200);
    EXPECT_LT(upper.g, 30);
    EXPECT_EQ(lower, glm::ivec4(0, 255, 0, 255));
    EXPECT_GT(outside.g, 200) << "around the image the wall of the main view shows";

    target->setSize({16, 16}); // resized: drawn again at the new size
    capture(size, tmp.path());
    Picture t;
    ASSERT_TRUE(renderer->readTexture(target, t));
    EXPECT_EQ(t.width, 16);
}

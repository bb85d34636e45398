/*
 * Draws one lit street under different settings and compares the renderer's frame statistics. The
 * fixture builds a sun, a camera and two rows of shapes; the test then edits a GameSettings, calls
 * apply() and draws again. Apply has to come before the frame that measures it, and later frames
 * are judged against earlier ones of the same scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GameSettings.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using game::DrawDistance;
using game::GameSettings;
using game::ShadowSetting;

namespace {

struct SettingsDrawing : engine::testing::GlWindowSuite<320, 240> {
    engine::testing::TestWorld tw;

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so draw() can use renderer without
        // checking it.
        if (!renderer) GTEST_SKIP() << skipReason;
        auto* sun = GameObject::create("Sun");
        sun->transform()->setRotation(glm::quat(glm::radians(glm::vec3(50, 30, 0))));
        sun->addComponent<Light>()->setShadows(true);
        auto* c = GameObject::create("Main Camera");
        c->transform()->setPosition({0, 2, -10});
        c->addComponent<Camera>()->setFarClipPlane(900);
        // a street of boxes, near and far
        for (int i = 0; i < 40; ++i) {
            auto* o = GameObject::create("Box");
            // Even i stands at x = -3 and odd i at x = 3, one every 12 units. Measured along z
            // from the camera at -10, i = 14 is 178 away and i = 15 is 190, so a limit of 180
            // falls between them.
            o->transform()->setPosition({(i % 2) * 6.f - 3.f, 0, float(i) * 12.f});
            o->transform()->setLocalScale(glm::vec3(2, 4, 2));
            o->addComponent<MeshRenderer>(i % 2 ? PrimitiveMesh::Box : PrimitiveMesh::Sphere,
                                          glm::vec4(0.6f, 0.6f, 0.6f, 1));
        }
    }
    FrameStats draw() {
        renderer->renderFrame({320, 240});
        return renderer->lastFrame();
    }
};

} // namespace

TEST_F(SettingsDrawing, ShadowsOffLowerTheDrawCallsAndANearViewDrawsLess) {
    GameSettings s;
    s.apply();
    const FrameStats standard = draw();
    ASSERT_GT(standard.shadowDrawCalls, 0);

    s.shadows = ShadowSetting::Off;
    s.apply();
    const FrameStats noShadows = draw();
    EXPECT_EQ(noShadows.shadowDrawCalls, 0);
    EXPECT_LT(noShadows.drawCalls, standard.drawCalls);

    s.drawDistance = DrawDistance::Near;
    s.apply();
    const FrameStats near = draw();
    EXPECT_LT(near.instances, noShadows.instances) << "boxes past 180 m are not drawn";

    GameSettings{}.apply();
    EXPECT_EQ(draw().shadowDrawCalls, standard.shadowDrawCalls) << "shadows come back";
}

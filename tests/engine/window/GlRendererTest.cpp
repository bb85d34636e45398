#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/SdlWindow.h"
#include "tests/support/GlWindowSuite.h"

using namespace engine;
using engine::testing::TempDir;
using engine::testing::TestWorld;

namespace {

struct GlSuite : engine::testing::GlWindowSuite<320, 240> {
    TestWorld tw;
    TempDir tmp;
    Camera* cam = nullptr;
    glm::ivec2 size{320, 240};

    void SetUp() override {
        // Without a renderer the test is skipped and its body does not run; cam stays null in that
        // case.
        if (!renderer) GTEST_SKIP() << skipReason;
        GameObject* c = GameObject::create("Main Camera");
        c->transform()->setPosition({0, 0, -10});
        cam = c->addComponent<Camera>();
        cam->setBackgroundColor({0, 0, 1, 1});
    }

    // Uses the current value of size, so a test changes the drawing size by assigning that member
    // first.
    Picture frame() { return capture(size, tmp.path()); }
    // y counts upwards from the bottom edge, like UI rectangles, although a Picture stores its top
    // row first.
    static glm::ivec4 at(const Picture& p, int x, int y) { return pixelAt(p, x, y); }
    MeshRenderer* box(glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
        GameObject* o = GameObject::create("Box");
        o->transform()->setPosition(position);
        o->transform()->setLocalScale(scale);
        return o->addComponent<MeshRenderer>(PrimitiveMesh::Box, color);
    }
};

} // namespace

TEST_F(GlSuite, DrawsALitBoxOverTheBackground) {
    box({0, 0, 0}, {4, 4, 4}, {1, 0, 0, 1});
    box({6, 4, 30}, glm::vec3(0.3f), {0, 1, 0, 1})->setMesh(PrimitiveMesh::Sphere); // a speck in the corner
    GameObject* sun = GameObject::create("Sun");
    sun->addComponent<Light>()->setColor({1, 1, 1}); // shines along +z, onto the face the camera sees
    Picture p = frame();
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 240);
    glm::ivec4 centre = at(p, 160, 120), corner = at(p, 5, 5);
    EXPECT_GT(centre.r, 230) << "the lit front face (a wrong winding shows the dark back face)";
    EXPECT_LT(centre.b, 30);
    EXPECT_EQ(corner, glm::ivec4(0, 0, 255, 255));
    const FrameStats& s = renderer->lastFrame();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.meshDrawCalls, 3);  // the box's depth first, then the box and the speck lit
    EXPECT_EQ(s.depthDrawCalls, 1); // the speck covers too little to lay down its depth first
    EXPECT_EQ(s.instances, 2);
}

TEST_F(GlSuite, ThousandsOfBoxesTakeAFewDrawCalls) {
    for (int i = 0; i < 3000; ++i)
        box({float(i % 60) * 0.2f - 6, float(i / 60) * 0.2f - 5, 5}, glm::vec3(0.15f), {0, 1, 0, 1});
    renderer->renderFrame(size);
    const FrameStats& s = renderer->lastFrame();
    EXPECT_EQ(s.instances, 3000);
    EXPECT_EQ(s.meshDrawCalls, 2); // one for the depths, one lit
    EXPECT_EQ(s.depthDrawCalls, 1);
}

TEST_F(GlSuite, ASecondCameraDrawsIntoItsCorner) {
    RenderSettings::current().ambientLight = {0.5f, 0.5f, 0.5f};
    box({0, 0, 0}, {40, 40, 1}, {1, 1, 1, 1}); // fills the main view
    GameObject* m = GameObject::create("Minimap");
    m->transform()->setPosition({0, 0, -10});
    auto* mini = m->addComponent<Camera>();
    // A quarter of the width and height in the upper right: pixels 240 to 320 across and 180 to
    // 240 up. The sample at (310, 230) lies inside.
    mini->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    // The higher depth makes this camera draw after the main one, so its background is not painted
    // over.
    mini->setDepth(1);
    mini->setCullingMask(0); // draws nothing but its background
    mini->setBackgroundColor({0, 1, 0, 1});
    Picture p = frame();
    EXPECT_EQ(at(p, 310, 230), glm::ivec4(0, 255, 0, 255));
    glm::ivec4 main = at(p, 100, 100);
    // There is no light in the scene, so white times the ambient 0.5 gives 0.5 * 255, about 128.
    EXPECT_NEAR(main.r, 128, 2); // the white box under grey ambient light, not the green corner
    EXPECT_EQ(main.r, main.g);
    EXPECT_EQ(main.r, main.b);
    EXPECT_EQ(renderer->lastFrame().cameras, 2);
}

TEST_F(GlSuite, FogHidesFarSurfaces) {
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = {1, 1, 0};
    rs.fogStart = 1;
    rs.fogEnd = 50;
    // The near face is about 209 units from the camera, far beyond fogEnd at 50, so the fog should
    // hide the black surface completely.
    box({0, 0, 200}, {400, 400, 1}, {0, 0, 0, 1});
    Picture p = frame();
    glm::ivec4 c = at(p, 160, 120);
    EXPECT_GT(c.r, 250);
    EXPECT_GT(c.g, 250);
    // Yellow has no blue in it, so this also shows that the box covers the blue background here.
    EXPECT_LT(c.b, 5);
}

TEST_F(GlSuite, TheUiLayerPaintsFillsAndTextOverTheScene) {
    int calls = 0;
    // The callback holds local variables by reference, so frames must be drawn while the test body
    // is still running.
    UiLayer::add([&](UiPainter& painter, glm::vec2 screen) {
        ++calls;
        EXPECT_EQ(screen, glm::vec2(320, 240));
        QuadPaint half;
        half.rect = {0, 0, 320, 120};
        half.fillAmount = 0.5f; // left half of the lower band
        painter.drawQuad(half);
        QuadPaint pie;
        pie.rect = {0, 120, 320, 120};
        pie.color = {1, 0, 0, 1};
        pie.fillMethod = FillMethod::Radial360;
        pie.fillOrigin = FillOrigin::Top;
        pie.fillAmount = 0.25f; // a quarter, clockwise from twelve o'clock: the upper right
        painter.drawQuad(pie);
        painter.pushClip({0, 0, 0, 0}); // hides everything inside
        QuadPaint hidden;
        hidden.rect = {0, 0, 320, 240};
        hidden.color = {0, 1, 0, 1};
        painter.drawQuad(hidden);
        painter.popClip();
    });
    Picture p = frame();
    // The callback runs once for a frame, not once for each draw call or clip.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(at(p, 40, 60), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(at(p, 280, 60), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(at(p, 200, 220), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(at(p, 120, 220), glm::ivec4(0, 0, 255, 255));
    // The pie's centre is (160, 180). This point is right of it and below, in the second quarter
    // of the sweep, while the fill stops after the first.
    EXPECT_EQ(at(p, 200, 130), glm::ivec4(0, 0, 255, 255)); // lower right of the pie: not yet swept
    // The quad hidden by the empty clip is counted as well.
    EXPECT_EQ(renderer->lastFrame().uiQuads, 3);
}

// Pictures are stored top row first; uv rectangles count from the bottom, like the screen.
TEST_F(GlSuite, TexturedQuadsShowTheirPictureUpright) {
    auto picture = std::make_shared<Picture>();
    picture->width = 2;
    picture->height = 2;
    picture->pixels = {255, 0,   0,   255, 0, 255, 0, 255,  // top row: red, green
                       255, 255, 255, 255, 0, 0,   0, 255}; // bottom row: white, black
    Texture texture = picture;
    UiLayer::add([&](UiPainter& painter, glm::vec2) {
        QuadPaint whole;
        whole.rect = {0, 0, 160, 120};
        whole.texture = texture;
        painter.drawQuad(whole);
        QuadPaint part; // the upper-right texel only, tinted half transparent over the blue background
        part.rect = {160, 120, 160, 120};
        part.texture = texture;
        // v counts from the bottom, so 0.5 to 1 is the top row, and u from 0.5 to 1 is its right
        // texel, the green one.
        part.uv = {0.5f, 0.5f, 0.5f, 0.5f};
        part.color = {1, 1, 1, 0.5f};
        painter.drawQuad(part);
    });
    Picture p = frame();
    // smooth sampling blends a little across texel edges
    auto close = [](glm::ivec4 a, glm::ivec4 b) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(8)));
    };
    // Each texel covers 80x60 pixels of the quad. The four samples sit at the texel centres, where
    // smooth sampling mixes in the least of the neighbours.
    EXPECT_TRUE(close(at(p, 40, 90), {255, 0, 0, 255}));     // upper left
    EXPECT_TRUE(close(at(p, 120, 90), {0, 255, 0, 255}));    // upper right
    EXPECT_TRUE(close(at(p, 40, 30), {255, 255, 255, 255})); // lower left
    EXPECT_TRUE(close(at(p, 120, 30), {0, 0, 0, 255}));      // lower right
    glm::ivec4 blend = at(p, 240, 180);
    // Half of the green texel over half of the blue background: 0.5 * 255 is about 128 in both
    // channels.
    EXPECT_NEAR(blend.g, 128, 2);
    EXPECT_NEAR(blend.b, 128, 2);
    EXPECT_EQ(blend.r, 0);
}

TEST_F(GlSuite, TextIsDrawnInItsColourAndAligned) {
    glm::vec2 measured{0};
    UiLayer::add([&](UiPainter& painter, glm::vec2) {
        TextPaint t;
        TextRun r;
        r.text = "Iron";
        r.size = 48;
        r.color = {1, 1, 0, 1};
        r.bold = true;
        t.runs = {r};
        t.rect = {0, 0, 320, 240};
        t.hAlign = TextHAlign::Right;
        t.vAlign = TextVAlign::Lower;
        painter.drawText(t);
        // Measured inside the callback because the painter is at hand there; the size is used
        // after the frame to work out where the text may be.
        measured = painter.measureText(t.runs, 0);
    });
    Picture p = frame();
    EXPECT_GT(measured.x, 60);
    EXPECT_LT(measured.x, 200);
    EXPECT_GT(measured.y, 40);
    // yellow pixels only in the lower-right box the text occupies
    int inside = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            glm::ivec4 c = at(p, x, y);
            // Strict limits keep the letters' soft edges, which mix with the blue background, out
            // of both counts.
            if (c.r > 200 && c.g > 200 && c.b < 60) {
                // Right and lower alignment put the text's box at x from 320 - width and y up to
                // height; two pixels of slack allow for rounding.
                if (x >= 320 - measured.x - 2 && y <= measured.y + 2)
                    ++inside;
                else
                    ++outside;
            }
        }
    // Needed beside the check for strays, which would also hold if no text were drawn at all.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

// A resized window draws (and screenshots) at its new size; the cameras' aspect follows.
TEST_F(GlSuite, FollowsTheDrawableSizeWhenResized) {
    box({0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    size = {200, 100};
    Picture p = frame();
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 100);
    // The box sits in the middle of the view, so at the new size the centre pixel must still
    // differ from the background.
    EXPECT_NE(at(p, 100, 50), glm::ivec4(0, 0, 255, 255));
    // Growing again is checked too, so a size kept from the smaller frame would be noticed.
    size = {320, 240};
    EXPECT_EQ(frame().width, 320);
}

TEST_F(GlSuite, ScreenshotToAnUnwritablePlaceFailsWithAReason) {
    renderer->renderFrame(size);
    std::string error;
    // Linux lets nobody create folders under /proc, so the write fails even when the tests run as
    // root.
    EXPECT_FALSE(renderer->screenshot("/proc/no-such-dir/shot.png", error));
    EXPECT_FALSE(error.empty());
}

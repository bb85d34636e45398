// Drawing cost of a busy frame: the showcase city with 2,000 buildings, 200 props from the shipped models
// (drawn instanced), 10 running particle emitters and a HUD of 60 widgets, in a 1280x720 window. Prints
// draw calls (all, 3D, shadow map, particles, UI) and milliseconds per frame, with shadows and without.
// Run under a display, e.g.:  xvfb-run -a -s "-screen 0 1280x720x24" build/render_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/showcase/ShowcaseScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/SdlWindow.h"

using namespace engine;

namespace {

// Places props on rings around the origin: each one turns 2.399963 rad further than the last, and
// the radius climbs in steps of 1.6 from 8 to 86.4 before starting again, so prop 49 stands at
// 86.4 and prop 50 back at 8. The kinds repeat every six props; 200 props give 34 barrels, 34
// crates and 33 of each other kind, so every model has many copies to batch.
void addProps(int count) {
    const char* kinds[] = {"barrel", "crate", "traffic_cone", "hydrant", "bench", "lamp_post"};
    GameObject* props = GameObject::create("Props");
    for (int i = 0; i < count; ++i) {
        const float a = float(i) * 2.399963f, r = 8.f + float(i % 50) * 1.6f;
        Model::loadNamed(kinds[i % 6])
            ->instantiate({std::cos(a) * r, 0, std::sin(a) * r}, glm::angleAxis(a, glm::vec3(0, 1, 0)),
                          props->transform());
    }
}

// The angle step is about a tenth of a full turn, so ten emitters fill one circle of radius 25; an
// eleventh would land almost on the first. Ten give four of smoke and three each of fire and dust.
void addEmitters(int count) {
    const char* kinds[] = {"smoke", "fire", "dust"};
    for (int i = 0; i < count; ++i) {
        const float a = float(i) * 0.6283f;
        ParticlePresets::spawn(kinds[i % 3], {std::cos(a) * 25.f, 0.5f, std::sin(a) * 25.f});
    }
}

// 20 panels, 15 icons with their own small pictures, 15 labels, 5 buttons with captions.
void addHud() {
    // The five captions count as widgets too: 20 + 15 + 15 + 5 + 5 makes the 60 named in the
    // report. The reference resolution equals the size main renders at.
    GameObject* c = GameObject::create("HUD");
    auto* canvas = c->addComponent<ui::Canvas>();
    canvas->setScaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({1280, 720});
    auto element = [&](const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
        GameObject* o = GameObject::create(name);
        o->transform()->setParent(c->transform(), false);
        ui::rectTransformOf(o)->place(anchor, size, offset);
        return o;
    };
    // Anchors step by 0.05, which is 64 px at 1280 wide, so the 60 px panels stand side by side
    // with 4 px between them.
    for (int i = 0; i < 20; ++i)
        element("panel", {0.05f * float(i), 0.95f}, {60, 30}, {30, 0})
            ->addComponent<ui::Image>()
            ->setColor({0, 0, 0, 0.5f});
    // Each icon gets a picture of its own, so no two of them share image data. One value fills all
    // four bytes of every pixel, from 100 up to 240 for the last icon; from i = 16 on it would
    // pass 255 and wrap.
    for (int i = 0; i < 15; ++i) {
        auto picture = std::make_shared<Picture>();
        picture->width = picture->height = 24;
        picture->pixels.assign(24 * 24 * 4, std::uint8_t(100 + i * 10));
        auto sprite = std::make_shared<ui::Sprite>();
        sprite->picture = picture;
        element("icon", {0.06f * float(i) + 0.05f, 0.87f}, {24, 24}, {0, 0})
            ->addComponent<ui::Image>()
            ->setSprite(sprite);
    }
    for (int i = 0; i < 15; ++i) {
        auto* t =
            element("label", {0.06f * float(i) + 0.05f, 0.8f}, {90, 24}, {0, 0})->addComponent<ui::Text>();
        t->setText("Score " + std::to_string(i * 250));
        t->setFontSize(16);
    }
    for (int i = 0; i < 5; ++i) {
        GameObject* b = element("button", {0.2f * float(i) + 0.1f, 0.08f}, {150, 48}, {0, 0});
        auto* img = b->addComponent<ui::Image>();
        img->setColor({0.16f, 0.45f, 0.85f, 1});
        b->addComponent<ui::Button>()->setTargetGraphic(img);
        // Created by hand because element() parents to the canvas, while the caption has to sit
        // under its button and stretch with it.
        GameObject* cap = GameObject::create("caption");
        cap->transform()->setParent(b->transform(), false);
        ui::rectTransformOf(cap)->stretch();
        auto* t = cap->addComponent<ui::Text>();
        t->setText("<b>ACTION " + std::to_string(i) + "</b>");
        t->setAlignment(ui::TextAnchor::MiddleCenter);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 10, so the divisions by the frame
    // count below never meet zero.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    std::string why;
    if (!SdlWindow::displayAvailable(why, true)) {
        std::fprintf(stderr, "render_bench needs a display (run under xvfb-run): %s\n", why.c_str());
        return 1;
    }
    WindowOptions wo;
    // With vsync on, swap could wait for the display and the figure would show the refresh rate
    // instead of the work.
    wo.vsync = false;
    wo.highDpi = false;
    wo.resizable = false;
    wo.allowOffscreen = true;
    auto window = SdlWindow::open(wo, why);
    if (!window) {
        std::fprintf(stderr, "render_bench: no window: %s\n", why.c_str());
        return 1;
    }
    // Locals are destroyed in reverse order, so the world goes first, then the renderer, and the
    // window whose GL functions it was given goes last.
    auto renderer = std::make_unique<GlRenderer>(window->gles());
    testing::TestWorldOptions options;
    options.dataDir = IP_BENCH_ASSETS_DIR;
    testing::TestWorld tw(options);
    // Registration has to come before the load, which finds the scene by name.
    content::showcase::registerShowcase({.boxes = 2000});
    SceneManager::loadSceneNow(content::showcase::kSceneName);
    addProps(200);
    addEmitters(10);
    addHud();
    RenderSettings::current().sky = true;

    nlohmann::ordered_json out;
    // Fixed text: change it along with the counts passed above.
    out["scene"] = "showcase: 2000 buildings, 200 props, 10 emitters, 60-widget HUD";
    out["screen"] = "1280x720";
    out["gl"] = window->glDescription();
    // Both passes run on the same world, which simply carries on, so the second starts with
    // emitters that have already run for 20 + frames steps.
    for (bool shadows : {true, false}) {
        Light::main()->setShadows(shadows);
        // Repeated in each pass and kept outside the clock, so the switch of shadows has settled
        // before timing starts.
        for (int i = 0; i < 20; ++i) { // warm up: uploads, first emissions
            tw.frames(1);
            renderer->renderFrame({1280, 720});
            window->swap();
        }
        FrameStats sum;
        using clock = std::chrono::steady_clock;
        // The time covers the world step, the render call and the swap, not drawing alone.
        const auto t0 = clock::now();
        for (int i = 0; i < frames; ++i) {
            tw.frames(1);
            renderer->renderFrame({1280, 720});
            window->swap();
            const FrameStats& s = renderer->lastFrame();
            sum.drawCalls += s.drawCalls;
            sum.meshDrawCalls += s.meshDrawCalls;
            sum.shadowDrawCalls += s.shadowDrawCalls;
            sum.particleDrawCalls += s.particleDrawCalls;
            sum.uiDrawCalls += s.uiDrawCalls;
            sum.instances += s.instances;
            sum.particles += s.particles;
            sum.uiQuads += s.uiQuads;
            sum.uiTexts += s.uiTexts;
        }
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count() / frames;
        // Converts before dividing to keep fractions: 250 calls over 120 frames give 2.08, not 2.
        auto per = [&](int total) { return double(total) / frames; };
        nlohmann::ordered_json j;
        j["msPerFrame"] = ms;
        j["drawCallsPerFrame"] = per(sum.drawCalls);
        j["meshDrawCalls"] = per(sum.meshDrawCalls);
        j["shadowDrawCalls"] = per(sum.shadowDrawCalls);
        j["particleDrawCalls"] = per(sum.particleDrawCalls);
        j["uiDrawCalls"] = per(sum.uiDrawCalls);
        // One instanced call can draw many objects, so this may be far above meshDrawCalls.
        j["objectsDrawn"] = per(sum.instances);
        j["particles"] = per(sum.particles);
        j["uiQuadsAndTexts"] = per(sum.uiQuads + sum.uiTexts);
        out[shadows ? "withShadows" : "withoutShadows"] = j;
    }
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

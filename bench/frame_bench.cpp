// Cost of one engine frame: components with an update hook, idle components, pending delayed calls
// and waiting routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

class Spinner : public Behaviour {
public:
    double angle = 0;

protected:
    void update() override { angle += 0.5; }
};

class Idle : public Behaviour {};

Routine waitLong() {
    co_await waitSeconds(1e9);
}

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    Scene(int updated, int idle, int invokes, int routines) {
        for (int i = 0; i < updated; ++i) {
            GameObject::create("spinner")->addComponent<Spinner>();
        }
        for (int i = 0; i < idle; ++i) {
            auto* c = GameObject::create("idle")->addComponent<Idle>();
            if (i < invokes) {
                c->invoke("later", 1e9, [] {});
            }
            if (i < routines) {
                c->startRoutine(waitLong());
            }
        }
        world->frame(1.0 / 60.0); // starts run here, outside the timed loop
    }
};

void runFrames(benchmark::State& state, Scene& scene) {
    for (auto _ : state) {
        scene.world->frame(1.0 / 60.0);
    }
}

// The full frame of the goal: 10k updated, 10k idle, 1k delayed calls, 1k routines.
void BM_Frame(benchmark::State& state) {
    Scene scene(10000, 10000, 1000, 1000);
    runFrames(state, scene);
    state.counters["ns_per_updated_component"] = benchmark::Counter(
        double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// Only updated components: the per-component update cost.
void BM_UpdatedOnly(benchmark::State& state) {
    Scene scene(int(state.range(0)), 0, 0, 0);
    runFrames(state, scene);
    state.counters["ns_per_updated_component"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatedOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Only idle components: should cost close to an empty world.
void BM_IdleOnly(benchmark::State& state) {
    Scene scene(0, int(state.range(0)), 0, 0);
    runFrames(state, scene);
}
BENCHMARK(BM_IdleOnly)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Idle components with the pending delayed calls and waiting routines of the goal.
void BM_IdleWithWaits(benchmark::State& state) {
    Scene scene(0, 10000, 1000, 1000);
    runFrames(state, scene);
}
BENCHMARK(BM_IdleWithWaits)->Unit(benchmark::kMicrosecond);

// Rigs of `depth` nested parts: each frame the root moves and every part's world placement is read once
// (as drawing does), then the tip is placed at a world position (as an aiming or grabbing rig does).
struct Rigs {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<std::vector<Transform*>> parts;
    Rigs(int count, int depth) {
        for (int r = 0; r < count; ++r) {
            std::vector<Transform*> chain;
            Transform* parent = nullptr;
            for (int d = 0; d < depth; ++d) {
                Transform* t = GameObject::create("part")->transform();
                if (parent) t->setParent(parent, false);
                t->setLocalPosition({0.f, 0.5f, 0.1f});
                t->setLocalEulerAngles({5.f, 10.f, 0.f});
                chain.push_back(t);
                parent = t;
            }
            parts.push_back(std::move(chain));
        }
    }
};

void BM_DeepRigs(benchmark::State& state) {
    const int depth = int(state.range(0));
    Rigs rigs(100, depth);
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        glm::vec3 sum(0.f);
        for (auto& chain : rigs.parts) {
            chain.front()->setLocalPosition({x, 0.f, 0.f});
            for (Transform* t : chain)
                sum += t->position() + t->forward();
            chain.back()->setPosition(chain.front()->position() + glm::vec3(0.f, 1.f, 0.f));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_part"] = benchmark::Counter(
        double(state.iterations()) * 100 * depth, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepRigs)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// A UI tree: a canvas of 20 panels of 25 widgets. Each frame one panel scrolls and every widget's world
// placement is read once, as laying out and drawing do; the other 19 panels have not moved since the last
// frame.
struct UiTree {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Transform*> panels, widgets;
    UiTree() {
        Transform* canvas = GameObject::create("canvas")->transform();
        for (int p = 0; p < 20; ++p) {
            Transform* panel = GameObject::create("panel")->transform();
            panel->setParent(canvas, false);
            panel->setLocalPosition({float(p) * 40.f, 0.f, 0.f});
            panels.push_back(panel);
            for (int w = 0; w < 25; ++w) {
                Transform* widget = GameObject::create("widget")->transform();
                widget->setParent(panel, false);
                widget->setLocalPosition({4.f, float(w) * 12.f, 0.f});
                widget->setLocalScale({0.5f, 0.5f, 1.f});
                widgets.push_back(widget);
            }
        }
    }
};

void BM_UiTree(benchmark::State& state) {
    UiTree ui;
    float scroll = 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        scroll += 0.5f;
        ui.panels[frame++ % ui.panels.size()]->setLocalPosition({0.f, scroll, 0.f});
        glm::vec3 sum(0.f);
        for (Transform* w : ui.widgets)
            sum += w->position() + w->lossyScale();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_widget"] =
        benchmark::Counter(double(state.iterations()) * double(ui.widgets.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiTree)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

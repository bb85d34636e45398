// Cost of one engine frame: components with an update hook, idle components, pending delayed calls
// and waiting routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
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

Routine waitLong() { co_await waitSeconds(1e9); }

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
    state.counters["ns_per_updated_component"] =
        benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// Only updated components: the per-component update cost.
void BM_UpdatedOnly(benchmark::State& state) {
    Scene scene(int(state.range(0)), 0, 0, 0);
    runFrames(state, scene);
    state.counters["ns_per_updated_component"] = benchmark::Counter(
        double(state.iterations()) * double(state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

} // namespace

BENCHMARK_MAIN();

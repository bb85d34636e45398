// The garage's progress on disk: the start-up load of the shipped files (first-start copy, parse,
// catalogue build; the 5-second hold excluded), one coin change (which saves the whole state file), and
// the floor a save cannot beat: writing the same bytes to a temporary file, flushing it and renaming it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"
#include "kits/plist/Writer.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestWorld;

fs::path shippedAssets() {
    return fs::path(__FILE__).parent_path().parent_path() / "assets";
}

struct Garage {
    std::unique_ptr<TestWorld> tw;
    game::GlobalGameManager* manager = nullptr;
    game::GlobalDataHandler* handler = nullptr;
    Garage() {
        tw = std::make_unique<TestWorld>(engine::testing::TestWorldOptions{.dataDir = shippedAssets()});
        manager = engine::GameObject::create("GlobalGameManager")->addComponent<game::GlobalGameManager>();
        handler = engine::GameObject::create("GlobalDataHandler")->addComponent<game::GlobalDataHandler>();
    }
    bool loadUntilReady() {
        handler->startRoutine(handler->initGlobalDataHandler());
        for (int i = 0; i < 100 && !handler->isReady; ++i) {
            tw->frames(1);
        }
        return handler->isReady;
    }
};

void BM_StartupLoad(benchmark::State& state) {
    for (auto _ : state) {
        Garage garage; // a fresh install each time, so the first-start copy is measured too
        auto begin = std::chrono::steady_clock::now();
        bool ready = garage.loadUntilReady();
        auto end = std::chrono::steady_clock::now();
        if (!ready) {
            state.SkipWithError("the load did not finish");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_StartupLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddToCoins(benchmark::State& state) {
    Garage garage;
    if (!garage.loadUntilReady()) {
        state.SkipWithError("the load did not finish");
        return;
    }
    for (auto _ : state) {
        garage.manager->gameStateController->addToCoins(1);
    }
}
BENCHMARK(BM_AddToCoins)->Unit(benchmark::kMicrosecond);

void BM_SaveFloor(benchmark::State& state) {
    Garage garage;
    if (!garage.loadUntilReady()) {
        state.SkipWithError("the load did not finish");
        return;
    }
    const std::string bytes = kits::plist::Writer::write(*garage.handler->gameStateTable).text;
    const fs::path target = garage.tw->persistentDir() / "floor.plist";
    const fs::path temp = garage.tw->persistentDir() / ".floor.plist.tmp";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  ::fsync(fd) == 0;
        ok = fd >= 0 && ::close(fd) == 0 && ok;
        if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the floor write failed");
            return;
        }
    }
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

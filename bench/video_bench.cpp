// What a full-screen clip costs the frame it is drawn in: decoding one picture, and decoding it and
// converting it to RGBA for the screen, for the shipped transformation clips (and the small test clip);
// opening a clip and decoding its sound track are what `play` costs once.
// The clip plays one picture per drawn frame at most (more only to catch up after a slow frame), so
// "decode+convert" is the video's share of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace {

namespace fs = std::filesystem;
using engine::video::VideoDecoder;

fs::path clip(const std::string& name) {
    const fs::path root = fs::path(IP_BENCH_ASSETS_DIR).parent_path();
    if (name == "tiny.mp4") return root / "tests" / "fixtures" / "video" / name;
    return root / "assets" / "videos" / name;
}

/// Opens the clip again whenever it runs out, outside the timing.
std::unique_ptr<VideoDecoder> reopen(benchmark::State& state, const fs::path& file) {
    std::string error;
    auto d = VideoDecoder::open(file, error);
    if (!d) state.SkipWithError((file.filename().string() + ": " + error).c_str());
    return d;
}

/// One picture per iteration: decoded only (`skipFrame`), or decoded and converted to RGBA (`nextFrame`).
void run(benchmark::State& state, const std::string& name, bool convert) {
    const fs::path file = clip(name);
    auto d = reopen(state, file);
    if (!d) return;
    engine::Picture picture;
    state.counters["width"] = d->frameSize().x;
    state.counters["height"] = d->frameSize().y;
    for (auto _ : state) {
        if (!d->hasFrame()) {
            state.PauseTiming();
            d = reopen(state, file);
            state.ResumeTiming();
            if (!d) return;
        }
        benchmark::DoNotOptimize(convert ? d->nextFrame(picture) : d->skipFrame());
    }
}

void BM_DecodeOnly(benchmark::State& state, std::string name) {
    run(state, name, false);
}
void BM_DecodeAndConvert(benchmark::State& state, std::string name) {
    run(state, name, true);
}

void BM_OpenClip(benchmark::State& state, std::string name) {
    const fs::path file = clip(name);
    for (auto _ : state) {
        auto d = reopen(state, file);
        benchmark::DoNotOptimize(d.get());
    }
}

void BM_DecodeSoundTrack(benchmark::State& state, std::string name) {
    const fs::path file = clip(name);
    auto d = reopen(state, file);
    if (!d) return;
    engine::video::DecodedAudio audio;
    std::string error;
    for (auto _ : state)
        if (!d->decodeAudio(audio, error)) state.SkipWithError(error.c_str());
}

} // namespace

BENCHMARK_CAPTURE(BM_DecodeOnly, Car, std::string("Car.mp4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAndConvert, Car, std::string("Car.mp4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeOnly, Robot, std::string("Robot.mp4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAndConvert, Robot, std::string("Robot.mp4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeAndConvert, Tiny, std::string("tiny.mp4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenClip, Car, std::string("Car.mp4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSoundTrack, Car, std::string("Car.mp4"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

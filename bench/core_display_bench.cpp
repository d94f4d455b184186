// The display refresh on a full frame: reduction, display stretch and the
// bitmap file written into a temporary data root.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "core/background_level.h"
#include "core/display_stretch.h"
#include "files/display_bitmap.h"
#include "processing/mirror.h"
#include "workspace/workspace.h"
#include "core/paths.h"
#include "core/system_platform.h"

namespace {

using namespace vesperin;

struct Bench {
    Bench() : root(makeRoot()), paths(root) {
        ws = std::make_unique<Workspace>(Platform{clock, events, beeper, messenger, paths});
        std::filesystem::create_directories(root / "autosave");
        std::mt19937 rng(7);
        std::normal_distribution<double> sky(3000.0, 300.0);
        for (std::size_t i = 0; i < kFullPixels; ++i)
            ws->images.rawFrameBuffer[i] = static_cast<std::uint16_t>(std::clamp(sky(rng), 0.0, 65535.0));
    }
    ~Bench() { std::filesystem::remove_all(root); }
    static std::filesystem::path makeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vesperin-bench-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }
    std::filesystem::path root;
    RootPaths paths;
    SteadyClock clock;
    NoEvents events;
    CountingBeeper beeper;
    StreamMessenger messenger{std::cerr};
    std::unique_ptr<Workspace> ws;
};

void BM_RefreshDisplay(benchmark::State& state) {
    Bench b;
    b.ws->display.displayStretch = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(refreshDisplayFiles(*b.ws));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFullPixels) * 2);
}
BENCHMARK(BM_RefreshDisplay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReduceAndStretch(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        reduceToDisplay(*b.ws);
        scanDisplayRange(*b.ws);
        applyDisplayStretch(*b.ws);
        benchmark::DoNotOptimize(b.ws->images.displayBuffer.data());
    }
}
BENCHMARK(BM_ReduceAndStretch)->Unit(benchmark::kMicrosecond);

void BM_BackgroundLevel(benchmark::State& state) {
    Bench b;
    for (auto _ : state) benchmark::DoNotOptimize(backgroundLevel(*b.ws));
}
BENCHMARK(BM_BackgroundLevel)->Unit(benchmark::kMicrosecond);

void BM_Mirror(benchmark::State& state) {
    Bench b;
    for (auto _ : state) mirrorImage(*b.ws);
}
BENCHMARK(BM_Mirror)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_Reduce(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        reduceToDisplay(*b.ws);
        benchmark::DoNotOptimize(b.ws->images.displayBuffer.data());
    }
}
BENCHMARK(BM_Reduce)->Unit(benchmark::kMicrosecond);

void BM_ScanRange(benchmark::State& state) {
    Bench b;
    reduceToDisplay(*b.ws);
    for (auto _ : state) {
        scanDisplayRange(*b.ws);
        benchmark::DoNotOptimize(b.ws->display.displayMaximum);
    }
}
BENCHMARK(BM_ScanRange)->Unit(benchmark::kMicrosecond);
}  // namespace

// How long the simulated box takes to render what the camera reads: a preview
// loop must be limited by the exposure, not by the simulation.

#include <benchmark/benchmark.h>

#include "core/system_platform.h"
#include "sim/simulated_box.h"

namespace {

using namespace vesperin;

struct Bench {
    VirtualClock clock;
    sim::SimulatedBox box{sim::SimulatorConfig{}, clock};
    // 752 * 290 pixels at two bytes each, 436160 bytes, which is enough for any of the windows
    // read below.
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(752 * 290 * 2);
};

void readWindow(benchmark::State& state, std::uint8_t selector, ImageWindow window) {
    Bench b;
    for (auto _ : state) {
        // Clearing at the current virtual time and then advancing by a fixed 2000 gives every read
        // the same exposure, so the iterations differ only in render cost.
        b.box.mainSensor().clearAll(static_cast<std::int64_t>(b.clock.now()));
        b.clock.advance(2000);
        benchmark::DoNotOptimize(b.box.readMain(selector, window, b.out.data()));
    }
}

// The four variants share the clear-and-advance cycle and differ only in field selector and
// window.
void BM_SimFieldBothSummed(benchmark::State& s) { readWindow(s, kFieldBoth, {0, 0, 752, 290, 1, 1}); }
void BM_SimFieldFirst(benchmark::State& s) { readWindow(s, kFieldFirst, {0, 0, 752, 290, 1, 1}); }
void BM_SimBinned2x2(benchmark::State& s) { readWindow(s, kFieldBoth, {0, 0, 752, 290, 2, 1}); }
void BM_SimFocusFrame(benchmark::State& s) { readWindow(s, kFieldBoth, {312, 80, 128, 128, 1, 1}); }

// A full-resolution frame: both fields of one exposure.
void BM_SimFullFrameTwoFields(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.box.mainSensor().clearAll(static_cast<std::int64_t>(b.clock.now()));
        // Both fields are read after the same clear, into the same buffer, so the second read
        // overwrites the first.
        b.clock.advance(5000);
        benchmark::DoNotOptimize(b.box.readMain(kFieldFirst, {0, 0, 752, 290, 1, 1}, b.out.data()));
        benchmark::DoNotOptimize(b.box.readMain(kFieldSecond, {0, 0, 752, 290, 1, 1}, b.out.data()));
    }
}

void BM_SimGuiderFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        // No clear comes first here: only the clock moves between guider reads.
        b.clock.advance(1000);
        benchmark::DoNotOptimize(b.box.readGuider(b.out.data()));
    }
}

BENCHMARK(BM_SimFieldBothSummed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimFieldFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimBinned2x2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimFocusFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimFullFrameTwoFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimGuiderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The colour balance, colour histogram balance and chromatism on full
// 752 x 580 colour planes: a sky gradient with noise and a few hundred stars.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/paths.h"
#include "core/system_platform.h"
#include "processing/chromatism.h"
#include "processing/colour_balance.h"
#include "processing/colour_histogram.h"
#include "bench_workspace.h"
#include "workspace/workspace.h"

using namespace vesperin;

namespace {

struct Bench : bench::BenchWorkspace {
    std::array<Plane16, 3> field;

    Bench() {
        // A fixed seed, so every run and every benchmark sees the same field.
        std::mt19937 gen(7);
        std::normal_distribution<double> noise(0.0, 80.0);
        std::uniform_real_distribution<double> ux(10, 742), uy(10, 570), peak(500, 50000);
        // Each channel gets its own sky level, plus a ramp rising by up to 600 along each row and
        // Gaussian noise with a deviation of 80.
        const double sky[3] = {9000.0, 5000.0, 12000.0};
        for (std::size_t c = 0; c < 3; ++c) {
            std::vector<double> image(kFullPixels);
            for (std::size_t i = 0; i < kFullPixels; ++i) image[i] = sky[c] + 600.0 * (i % 752) / 752.0 + noise(gen);
            // 300 Gaussian stars per channel in 13 x 13 boxes; centres kept 10 pixels from the
            // edges keep each box inside 752 x 580. Positions are drawn anew per channel, so stars
            // differ between planes.
            for (int s = 0; s < 300; ++s) {
                const double cx = ux(gen), cy = uy(gen), p = peak(gen);
                for (int y = static_cast<int>(cy) - 6; y <= static_cast<int>(cy) + 6; ++y)
                    for (int x = static_cast<int>(cx) - 6; x <= static_cast<int>(cx) + 6; ++x)
                        image[static_cast<std::size_t>(x + 752 * y)] +=
                            p * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 5.0);
            }
            // resize zero-fills the elements past kFullPixels; only the first kFullPixels receive
            // the clamped image.
            field[c].resize(kPlaneElements);
            for (std::size_t i = 0; i < kFullPixels; ++i)
                field[c][i] = static_cast<std::uint16_t>(std::clamp(image[i], 0.0, 65535.0));
        }
        ws.image.colourImage = true;
    }
    // Copies the stored planes back over the workspace planes, undoing what the last operation
    // changed in place.
    void restore() {
        for (std::size_t c = 0; c < 3; ++c)
            std::copy(field[c].begin(), field[c].end(), ws.images.colourPlanes[c].begin());
    }
};

// One fixture built on first call, so the random field is generated once and shared by all four
// benchmarks.
Bench& bench() {
    static Bench b;
    return b;
}

// Runs `op` on fresh colour planes each iteration; the copy is not timed.
template <typename F>
void onPlanes(benchmark::State& state, F op) {
    Bench& b = bench();
    for (auto _ : state) {
        // Only op is timed; the restore copy is excluded.
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        op(b.ws);
        benchmark::DoNotOptimize(b.ws.images.colourPlanes[0].data());
    }
    // Three 16-bit planes: 6 bytes per pixel.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFullPixels) * 6);
}

void BM_ColourBalanceThreeChannels(benchmark::State& s) {
    NoProgress none;
    ColourBalanceParameters p;
    p.red.maximum = 200;
    p.green.minimum = -5;
    p.blue.start = -3;
    // The saturation is read from the settings at each call.
    onPlanes(s, [&](Workspace& ws) { setColourBalance(ws, p, ws.settings.colourSaturation, none); });
}
void BM_ChannelHistograms(benchmark::State& s) {
    // The returned histograms go to DoNotOptimize so the call cannot be dropped.
    onPlanes(s, [](Workspace& ws) { benchmark::DoNotOptimize(channelHistograms(ws)); });
}
void BM_BalanceColourHistogram(benchmark::State& s) { onPlanes(s, balanceColourHistogram); }
void BM_AdjustChromatism(benchmark::State& s) {
    onPlanes(s, [](Workspace& ws) { adjustChromatism(ws, {1, -2, -1, 3}); });
}

}  // namespace

BENCHMARK(BM_ColourBalanceThreeChannels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelHistograms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BalanceColourHistogram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustChromatism)->Unit(benchmark::kMicrosecond);

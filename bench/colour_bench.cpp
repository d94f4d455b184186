// The colour synthesis and the anti-alias on a full 752 x 580 mosaic star
// field, and in the same run their nearest OpenCV counterparts (when OpenCV is
// installed): the edge-aware demosaicing of a 16-bit frame, and a 7 x 7
// filter2D plus a 5 x 5 medianBlur on three 16-bit planes. The pairs
// ours/<operation> and anchor/<operation> run both sides on one thread; OpenCV
// with its own threads is timed beside them for a look. The ratios at the end
// are taken within each pair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "bench_workspace.h"
#include "core/paths.h"
#include "core/system_platform.h"
#include "processing/colour_calculation.h"
#include "processing/colour_post_processing.h"
#include "processing/colour_synthesis.h"
#include "workspace/workspace.h"

#ifdef VESPERIN_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace vesperin;

namespace {

// Sky background with a gradient and noise, a few hundred stars, some of
// them saturated, as the sensor's mosaic sees them (each pixel one filter).
struct Bench : bench::BenchWorkspace {
    Plane16 field = Plane16(kFrameElements, 0);

    Bench() {
        std::mt19937 gen(42);
        std::normal_distribution<double> noise(0.0, 60.0);
        std::vector<double> image(kFullPixels, 0.0);
        for (std::size_t i = 0; i < kFullPixels; ++i) {
            const double filter = 1.0 + 0.15 * static_cast<double>((i % 2) + 2 * ((i / 752) % 2));
            image[i] = filter * (3000.0 + 400.0 * static_cast<double>(i % 752) / 752.0) + noise(gen);
        }
        std::uniform_real_distribution<double> ux(20, 732), uy(20, 560), peak(500, 40000);
        for (int s = 0; s < 300; ++s) {
            const double cx = ux(gen), cy = uy(gen), p = s < 10 ? 120000.0 : peak(gen);
            for (int y = static_cast<int>(cy) - 8; y <= static_cast<int>(cy) + 8; ++y)
                for (int x = static_cast<int>(cx) - 8; x <= static_cast<int>(cx) + 8; ++x)
                    image[static_cast<std::size_t>(x + 752 * y)] +=
                        p * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 5.0);
        }
        for (std::size_t i = 0; i < kFullPixels; ++i)
            field[i] = static_cast<std::uint16_t>(std::clamp(image[i], 0.0, 65535.0));
        std::memcpy(ws.images.rawFrameBuffer.data(), field.data(), kFullPixels * 2);
        // The colour planes of the anti-alias: one synthesis of the field.
        NoProgress none;
        colourCalculationAndRepair(ws, ColourSynthesisOptions{}, none);
        ws.image.colourImage = true;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

NoProgress none;

// Timed: the calculation of rows 0..578 and the post-processing (repairs,
// highlight spreading, first and last rows, colour smoothing on), with the
// default options. The mosaic in the raw frame is read only.
void BM_ColourCalculation(benchmark::State& s) {
    Bench& b = bench();
    ColourSynthesisOptions o;
    o.colourSmoothing = true;
    for (auto _ : s) {
        colourCalculationAndRepair(b.ws, o, none);
        benchmark::DoNotOptimize(b.ws.images.colourPlanes[0].data());
    }
}

// Timed: the three passes over the three colour planes (they are filtered in
// place again and again; the work does not depend on the values).
void BM_AntiAlias(benchmark::State& s) {
    Bench& b = bench();
    for (auto _ : s) {
        antiAlias(b.ws, none);
        benchmark::DoNotOptimize(b.ws.images.colourPlanes[0].data());
    }
}

// The two halves of the above on their own.
void BM_ColourRows(benchmark::State& s) {
    Bench& b = bench();
    for (auto _ : s) {
        colourCalculation(b.ws, ColourWeightSet::Daylight, MosaicPhase{}, none);
        benchmark::DoNotOptimize(b.ws.images.colourPlanes[0].data());
    }
}
void BM_ColourRepairs(benchmark::State& s) {
    Bench& b = bench();
    for (auto _ : s) {
        colourPostProcessing(b.ws, 0, s.range(0) != 0);
        benchmark::DoNotOptimize(b.ws.images.colourPlanes[0].data());
    }
}

BENCHMARK(BM_ColourCalculation)->Name("ours/colour_synthesis")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColourRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColourRepairs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AntiAlias)->Name("ours/anti_alias")->Unit(benchmark::kMicrosecond);

#ifdef VESPERIN_HAVE_OPENCV
// threads: OpenCV's thread count, 0 for its default.
void setThreads(int threads) { cv::setNumThreads(threads == 0 ? -1 : threads); }

void cvDemosaicingEA(benchmark::State& s, int threads) {
    setThreads(threads);
    cv::Mat in(kFullHeight, kFullWidth, CV_16U, bench().field.data()), out;
    for (auto _ : s) cv::demosaicing(in, out, cv::COLOR_BayerBG2BGR_EA);
}

void cvFilter2DMedianBlur(benchmark::State& s, int threads) {
    setThreads(threads);
    static const float w[49] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3, 6, 9, 6, 3, 2, 3, 4, 9, 12,
                                9, 4, 3, 2, 3, 6, 9, 6, 3, 2, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0};
    const cv::Mat kernel = cv::Mat(7, 7, CV_32F, const_cast<float*>(w)) / 156.0f;
    cv::Mat planes[3], mean[3], median[3];
    for (std::size_t c = 0; c < 3; ++c)
        planes[c] = cv::Mat(kFullHeight, kFullWidth, CV_16U, bench().ws.images.colourPlanes[c].data()).clone();
    for (auto _ : s)
        for (int c = 0; c < 3; ++c) {
            cv::filter2D(planes[c], mean[c], -1, kernel);
            cv::medianBlur(planes[c], median[c], 5);
        }
}

void anchorColourSynthesis(benchmark::State& s) { cvDemosaicingEA(s, 1); }
void anchorAntiAlias(benchmark::State& s) { cvFilter2DMedianBlur(s, 1); }
void BM_CvDemosaicingEAThreads(benchmark::State& s) { cvDemosaicingEA(s, 0); }
void BM_CvFilter2DMedianBlurThreads(benchmark::State& s) { cvFilter2DMedianBlur(s, 0); }

BENCHMARK(anchorColourSynthesis)->Name("anchor/colour_synthesis")->Unit(benchmark::kMicrosecond);
BENCHMARK(anchorAntiAlias)->Name("anchor/anti_alias")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CvDemosaicingEAThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CvFilter2DMedianBlurThreads)->Unit(benchmark::kMicrosecond);
#endif

// Prints the usual table and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds, cpuSeconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.benchmark_name()] = r.GetAdjustedRealTime(),
                cpuSeconds[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    double fastest(const std::string& prefix, bool cpu = false) const {
        double best = 0.0;
        for (const auto& [name, t] : cpu ? cpuSeconds : seconds)
            if (name.rfind(prefix, 0) == 0 && (best == 0.0 || t < best)) best = t;
        return best;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Wall clock and, steadier on a busy machine, the processor time of the
    // thread (OpenCV on one thread: its own threads would not count).
    auto ratio = [&](const char* op, const char* what, double target) {
        const std::string ours = std::string("ours/") + op, anchor = std::string("anchor/") + op;
        const double t = reporter.fastest(ours), a = reporter.fastest(anchor);
        const double tc = reporter.fastest(ours, true), ac = reporter.fastest(anchor, true);
        if (t > 0 && a > 0)
            std::printf("ratio %s: %.2f, in processor time %.2f (target at most %.1f)\n", what, t / a, tc / ac, target);
    };
    ratio("colour_synthesis", "colour calculation / OpenCV demosaicing EA", 2.0);
    ratio("anti_alias", "anti-alias / OpenCV filter2D 7x7 + medianBlur 5x5 on three planes", 1.5);
    return 0;
}

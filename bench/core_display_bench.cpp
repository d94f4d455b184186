// The display refresh on a full frame: reduction, display stretch and the
// bitmap file written into a temporary data root; the colour display build,
// beside an OpenCV pass of the same shape when OpenCV is installed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "core/background_level.h"
#include "core/colour_display.h"
#include "core/display_stretch.h"
#include "core/paths.h"
#include "core/system_platform.h"
#include "files/display_bitmap.h"
#include "processing/mirror.h"
#include "workspace/workspace.h"

#ifdef VESPERIN_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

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

// The grey refresh of a full frame, with or without the display stretch: the
// reduction, range scan, stretch and the bitmap file. The goal is read from the
// CPU time of ours/display_refresh (display stretch on); the file's write-back
// to the disk is the kernel's, later, and not counted.
void refreshDisplay(benchmark::State& state, bool displayStretch) {
    Bench b;
    b.ws->display.displayStretch = displayStretch;
    for (auto _ : state) benchmark::DoNotOptimize(refreshDisplayFiles(*b.ws));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFullPixels) * 2);
}
void BM_RefreshDisplay(benchmark::State& state) { refreshDisplay(state, true); }
void BM_RefreshDisplayUnstretched(benchmark::State& state) { refreshDisplay(state, false); }
BENCHMARK(BM_RefreshDisplay)->Name("ours/display_refresh")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshDisplayUnstretched)->Name("display_refresh_unstretched")->Unit(benchmark::kMicrosecond);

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

namespace {

// A colour image: the sky frame with planes that share its level in varying proportions.
void makeColour(Bench& b) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> share(0.2, 1.0);
    auto& im = b.ws->images;
    for (std::size_t i = 0; i < kFullPixels; ++i)
        for (auto& plane : im.colourPlanes)
            plane[i] = static_cast<std::uint16_t>(std::min(65535.0, im.rawFrameBuffer[i] * 4 * share(rng)));
    im.rawFrameBuffer[1000] = 65535;
    b.ws->image.colourImage = true;
    refreshColourDisplay(*b.ws);  // the display bytes
}

double threadCpuNanoseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The processor time of one pass on this thread: the machine may be shared,
// and both sides run on one core (OpenCV's own threads are switched off).
template <typename Pass>
double nanosecondsPerIteration(benchmark::State& state, Pass pass) {
    const double start = threadCpuNanoseconds();
    for (auto _ : state) pass();
    return state.iterations() ? (threadCpuNanoseconds() - start) / static_cast<double>(state.iterations()) : 0.0;
}

// Our build's time per frame, for the ratio the OpenCV benchmark prints.
double gColourBuildNs = 0;

// The ten passes of the normal view (argument 1: with auto contrast) or the red view (argument 2).
void BM_ColourDisplayBuild(benchmark::State& state) {
    Bench b;
    makeColour(b);
    ColourDisplayOptions o = colourDisplayOptions(*b.ws);
    o.autoContrast = state.range(0) == 1;
    o.blackLevel = 12;
    if (state.range(0) == 2) o.channel = ColourDisplayChannel::Red;
    const double ns = nanosecondsPerIteration(state, [&] {
        buildColourDisplay(*b.ws, o);
        benchmark::DoNotOptimize(b.ws->images.colourDisplayBuffer.data());
    });
    if (state.range(0) == 0) gColourBuildNs = ns;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFullPixels) * 7);
}
BENCHMARK(BM_ColourDisplayBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The whole refresh of a colour image: reduction, colour background, build, 24-bit file.
void BM_RefreshColourDisplay(benchmark::State& state) {
    Bench b;
    makeColour(b);
    b.ws->display.autoContrast = true;
    for (auto _ : state) benchmark::DoNotOptimize(refreshDisplayFiles(*b.ws));
}
BENCHMARK(BM_RefreshColourDisplay)->Unit(benchmark::kMicrosecond);

#ifdef VESPERIN_HAVE_OPENCV
cv::Mat planeMat(Plane16& p) { return cv::Mat(kFullHeight, kFullWidth, CV_16U, p.data()); }

void reportRatio(benchmark::State& state, double ns) {
    // Printed as a column of the OpenCV rows: our build's time over theirs.
    if (gColourBuildNs > 0 && ns > 0) state.counters["ours_over_opencv"] = gColourBuildNs / ns;
}

// The same data through OpenCV's leanest route: each 16-bit plane scaled to
// bytes (convertScaleAbs), the three merged into blue-green-red pixels and the
// rows turned bottom row first. It moves what our build moves but does none
// of its arithmetic: a floor, not a match.
void BM_CvColourMergeScaleFlip(benchmark::State& state) {
    cv::setNumThreads(1);
    Bench b;
    makeColour(b);
    auto& planes = b.ws->images.colourPlanes;
    const cv::Mat red = planeMat(planes[kRed]), green = planeMat(planes[kGreen]), blue = planeMat(planes[kBlue]);
    cv::Mat bytes[3], merged;
    cv::Mat shown(kFullHeight, kFullWidth, CV_8UC3, b.ws->images.colourDisplayBuffer.data());
    const double ns = nanosecondsPerIteration(state, [&] {
        cv::convertScaleAbs(blue, bytes[0], 1.0 / 256);
        cv::convertScaleAbs(green, bytes[1], 1.0 / 256);
        cv::convertScaleAbs(red, bytes[2], 1.0 / 256);
        cv::merge(bytes, 3, merged);
        cv::flip(merged, shown, 0);
        benchmark::DoNotOptimize(shown.data);
    });
    reportRatio(state, ns);
}
BENCHMARK(BM_CvColourMergeScaleFlip)->Unit(benchmark::kMicrosecond);

// Our normal view's arithmetic in OpenCV's whole-image double operations: the
// largest plane, each plane's ratio to it, the saturation spread, times the
// display byte, saturated to bytes, merged and turned bottom row first (the
// white and near-full rules left out). The like-for-like comparison.
void BM_CvColourRatioView(benchmark::State& state) {
    cv::setNumThreads(1);
    Bench b;
    makeColour(b);
    auto& planes = b.ws->images.colourPlanes;
    const cv::Mat display(kFullHeight, kFullWidth, CV_8U, b.ws->images.displayBuffer.data());
    const cv::Mat red = planeMat(planes[kRed]), green = planeMat(planes[kGreen]), blue = planeMat(planes[kBlue]);
    const double half = (b.ws->settings.colourSaturation + 1) * 0.5, base = 1.2;
    cv::Mat wide[3], largest, level, ratio, bytes[3], merged;
    cv::Mat shown(kFullHeight, kFullWidth, CV_8UC3, b.ws->images.colourDisplayBuffer.data());
    const double ns = nanosecondsPerIteration(state, [&] {
        blue.convertTo(wide[0], CV_64F);
        green.convertTo(wide[1], CV_64F);
        red.convertTo(wide[2], CV_64F);
        display.convertTo(level, CV_64F);
        cv::max(wide[0], wide[1], largest);
        cv::max(largest, wide[2], largest);
        for (int c = 0; c < 3; ++c) {
            cv::divide(wide[c], largest, ratio);
            ratio.convertTo(ratio, -1, half, base - half);  // (ratio - 1) x half + base
            cv::multiply(ratio, level, ratio);
            ratio.convertTo(bytes[c], CV_8U);
        }
        cv::merge(bytes, 3, merged);
        cv::flip(merged, shown, 0);
        benchmark::DoNotOptimize(shown.data);
    });
    reportRatio(state, ns);
}
BENCHMARK(BM_CvColourRatioView)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

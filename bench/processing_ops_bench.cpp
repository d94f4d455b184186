// Every processing operation on a full 752 x 580 star-field frame, and in the
// same run the nearest OpenCV routine (when OpenCV is installed), so that each
// can be read as a ratio to its counterpart.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "bench_workspace.h"
#include "star_field.h"
#include "workspace/workspace.h"
#include "core/system_platform.h"
#include "core/paths.h"
#include "stars/find_centre.h"
#include "processing/colour_overload.h"
#include "processing/contrast_stretch.h"
#include "processing/convolution.h"
#include "processing/histogram.h"
#include "processing/label.h"
#include "processing/median.h"
#include "processing/merge.h"
#include "processing/multi_exposure.h"
#include "processing/second_image.h"
#include "processing/smoothing.h"
#include "processing/stretch_tables.h"
#include "processing/unsharp.h"

#ifdef VESPERIN_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace vesperin;

namespace {

// One workspace for the whole run, with a star field: background, noise,
// a few hundred stars, one saturated.
struct Bench : bench::BenchWorkspace {
    // The untouched star field that every restore copies from; fillStarField writes and restore
    // copies only its first kFullPixels elements.
    Plane16 field = Plane16(kFrameElements, 0);

    Bench() {
        bench::fillStarField(field);
        // Colour plane c gets the field scaled by (c + 2) / 4, so planes 0, 1 and 2 carry one
        // half, three quarters and all of each value; a pixel of 3001 gives 1500, 2250 and 3001,
        // since the integer division truncates.
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t i = 0; i < kFullPixels; ++i)
                ws.images.colourPlanes[c][i] = static_cast<std::uint16_t>(field[i] * (c + 2) / 4);
        // Set so that operations branching on a colour image see the planes filled above;
        // onOwnOutput puts it back to true whenever it changes it.
        ws.image.colourImage = true;
        restore();
    }
    // Pixels are 16-bit, so a frame is kFullPixels * 2 bytes.
    void restore() { std::memcpy(ws.images.rawFrameBuffer.data(), field.data(), kFullPixels * 2); }
};

// A function-local static is built on first use and then shared by every benchmark, so the star
// field is generated once, and anything a benchmark leaves behind (black level, scratch buffer
// contents, colour flag) is seen by the benchmarks that run after it.
Bench& bench() {
    static Bench b;
    return b;
}

// Runs `op` on a fresh copy of the star field each iteration; the copy is
// part of the time (about one BM_Memcpy), so these figures are not paired.
template <typename F>
void onField(benchmark::State& state, F op) {
    Bench& b = bench();
    for (auto _ : state) {
        // Each iteration starts from the pristine field, so a value-dependent operation always
        // sees the same input.
        b.restore();
        // Emptying the history each time keeps every iteration on the same path, unlike
        // onOwnOutput, which lets it fill.
        b.ws.image.processingHistory = {};
        op(b.ws);
        benchmark::DoNotOptimize(b.ws.images.rawFrameBuffer.data());
    }
    // One 16-bit frame counts per iteration, so the throughput reads directly against BM_Memcpy.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFullPixels) * 2);
}

// Runs `op` over and over on its own output, for the filters whose time does
// not depend on the values (no branch on a pixel): neither side of a pair
// then restores its input. The history fills up after 15 runs and is left so.
template <typename F>
void onOwnOutput(benchmark::State& state, bool colourImage, F op) {
    Bench& b = bench();
    // Restored once only: every later iteration works on the previous iteration's output.
    b.restore();
    b.ws.image.colourImage = colourImage;
    for (auto _ : state) {
        op(b.ws);
        benchmark::DoNotOptimize(b.ws.images.rawFrameBuffer.data());
    }
    // Returned to true because the shared workspace is expected to hold a colour image by the
    // benchmarks that follow.
    b.ws.image.colourImage = true;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kFullPixels) * 2);
}

// One shared progress object, passed to every operation that takes one.
NoProgress none;

void BM_NormalStretch(benchmark::State& s) {
    onField(s, [](Workspace& ws) { normalStretch(ws, 10, 200, none); });
}
void BM_LogStretch(benchmark::State& s) {
    onField(s, [](Workspace& ws) { logStretch(ws, none); });
}
void BM_RemoveBackground(benchmark::State& s) {
    // Set outside the timed loop and never reset, so it also stays at 12 for the benchmarks
    // registered after this one.
    bench().ws.display.displayBlackLevel = 12;
    onField(s, [](Workspace& ws) { removeBackground(ws, none); });
}
// The pairs: ours/<op> against anchor/<op>, both on the same 16-bit frame,
// one thread each.
void oursLowPass(benchmark::State& s) { onOwnOutput(s, false, lowPassSmoother); }
void oursHighPassLow(benchmark::State& s) { onOwnOutput(s, false, highPassLowPower); }
void oursGaussian(benchmark::State& s) { onOwnOutput(s, false, gaussianSmoother); }
void oursHighPassHigh(benchmark::State& s) { onOwnOutput(s, false, highPassHighPower); }
void oursUnsharpGrey(benchmark::State& s) {
    onOwnOutput(s, false, [](Workspace& ws) { unsharpMask(ws, 3, 2); });
}
// A colour image also has its colour planes copied for the colour filter undo.
void oursUnsharpColour(benchmark::State& s) {
    onOwnOutput(s, true, [](Workspace& ws) { unsharpMask(ws, 3, 2); });
}
// R is passed to adaptiveMedian as its first argument; it is registered with 1 and 2 as median_r1
// and median_r2, against OpenCV's medianBlur apertures of 3 and 5 under the same names.
template <int R>
void oursMedian(benchmark::State& s) {
    onOwnOutput(s, false, [](Workspace& ws) { adaptiveMedian(ws, R, 6); });
}

void BM_SmootherSharper5x5(benchmark::State& s) { onOwnOutput(s, false, smootherSharper); }
void BM_BasRelief5x5(benchmark::State& s) { onOwnOutput(s, false, basRelief); }
void BM_Unsharp(benchmark::State& s) {
    // The radius comes from the registered arguments, 1 and 7.
    const int r = static_cast<int>(s.range(0));
    onOwnOutput(s, false, [r](Workspace& ws) { unsharpMask(ws, r, 2); });
}
void BM_Median3(benchmark::State& s) {
    onOwnOutput(s, false, [](Workspace& ws) { adaptiveMedian(ws, 3, 6); });
}
void BM_VerticalSmoothing(benchmark::State& s) {
    // Declared outside the lambda, so its state carries from one iteration to the next instead of
    // starting fresh each time.
    VerticalSmoothingState v;
    onField(s, [&v](Workspace& ws) { verticalSmoothing(ws, v); });
}
void BM_GradientRemoval(benchmark::State& s) { onField(s, gradientRemoval); }
void BM_ColourOverload(benchmark::State& s) { onField(s, colourOverloadSmoothing); }
void BM_LowPassColour(benchmark::State& s) { onField(s, [](Workspace& ws) { lowPassColour(ws); }); }
void BM_DarkSubtract(benchmark::State& s) {
    // The frame to subtract is a flat 900 in the scratch buffer, filled once before timing;
    // onField restores only the raw frame, so the fill lasts through every iteration.
    std::fill(bench().ws.images.filterScratchBuffer.begin(), bench().ws.images.filterScratchBuffer.end(), 900);
    onField(s, subtractDarkFrame);
}
void BM_FlatField(benchmark::State& s) {
    // A constant 20000 in the scratch buffer serves as the flat frame, filled once as above.
    std::fill(bench().ws.images.filterScratchBuffer.begin(), bench().ws.images.filterScratchBuffer.end(), 20000);
    onField(s, [](Workspace& ws) { applyFlatField(ws, none); });
}
void BM_MergeCombine(benchmark::State& s) {
    onField(s, [](Workspace& ws) {
        // The scratch buffer receives a copy of the frame, so the merge combines the star field
        // with itself; the colour flag is cleared for the call and set back afterwards.
        copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
        ws.image.colourImage = false;
        combineMergedImages(ws, 100, 100, 104, 98, true);
        ws.image.colourImage = true;
    });
}
void BM_Label(benchmark::State& s) { onField(s, [](Workspace& ws) { burnLabel(ws, "                  M42 Orion Nebula  21:05:09 UT 03-02-2026 "); }); }
void BM_Histogram(benchmark::State& s) {
    // The result is kept from elimination as well, because the histogram leaves the frame
    // unchanged.
    onField(s, [](Workspace& ws) { benchmark::DoNotOptimize(imageHistogram(ws)); });
}
void BM_MainFindCentre(benchmark::State& s) {
    GuideStarState stars;
    // 376, 290 is where fillStarField puts its first star, the saturated one, so the search starts
    // on a known bright centre.
    onField(s, [&stars](Workspace& ws) { mainFindCentre(ws, stars, 376, 290, ws.images.rawFrameBuffer.data(), 15); });
}
void BM_CombineOnStar(benchmark::State& s) {
    onField(s, [](Workspace& ws) {
        // The same saturated star at 376, 290 is used as the alignment point.
        StarAlignState align{376, 290, 40000};
        GuideStarState stars;
        copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
        combineOnStar(ws, align, stars, RunOptions{true, 4}, 0, 0);
    });
}
void BM_CombineOnProfiles(benchmark::State& s) {
    onField(s, [](Workspace& ws) {
        ProfileAlignState align;
        align.referenceLevel = 3000;
        copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
        combineOnProfiles(ws, align, RunOptions{});
    });
}
void BM_Memcpy(benchmark::State& s) {
    Bench& b = bench();
    for (auto _ : s) {
        // The copy goes into the undo buffer rather than the raw frame, so this measures only the
        // cost that onField's restore adds to every iteration.
        std::memcpy(b.ws.images.undoBuffer.data(), b.field.data(), kFullPixels * 2);
        benchmark::DoNotOptimize(b.ws.images.undoBuffer.data());
    }
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * static_cast<std::int64_t>(kFullPixels) * 2);
}
#ifdef VESPERIN_HAVE_OPENCV
cv::Mat fieldMat() {
    // OpenCV is held to one thread so it compares with the single-threaded operations; the Mat
    // wraps the field's memory without a copy and is only read.
    cv::setNumThreads(1);
    return cv::Mat(kFullHeight, kFullWidth, CV_16U, bench().field.data());
}

template <int Size>
void anchorMedian(benchmark::State& s) {
    cv::Mat in = fieldMat(), out;
    // out is allocated on the first call and reused after that, so the timing covers the filter
    // alone.
    for (auto _ : s) cv::medianBlur(in, out, Size);
}
template <int Size>
void anchorGaussian(benchmark::State& s) {
    cv::Mat in = fieldMat(), out;
    for (auto _ : s) cv::GaussianBlur(in, out, cv::Size(Size, Size), 0);
}
// The unsharp mask's counterpart: the 7 x 7 mean, then p + (p - mean) x 2.
void anchorUnsharp(benchmark::State& s) {
    cv::Mat in = fieldMat(), mean, out;
    for (auto _ : s) {
        cv::boxFilter(in, mean, -1, cv::Size(7, 7));
        // 3 * p - 2 * mean equals p + 2 * (p - mean); for p 3000 and mean 2900 this gives 9000 -
        // 5800 = 3200 = 3000 + 2 * 100, with CV_16U results saturated to 0..65535.
        cv::addWeighted(in, 3.0, mean, -2.0, 0.0, out);
    }
}
void BM_CvFilter2D(benchmark::State& s) {
    const int k = static_cast<int>(s.range(0));
    cv::Mat in = fieldMat(), out;
    // A k x k box kernel with each weight 1 / k², so for k = 3 each of the nine weights is 1/9.
    cv::Mat kernel = cv::Mat::ones(k, k, CV_32F) / static_cast<float>(k * k);
    for (auto _ : s) cv::filter2D(in, out, -1, kernel);
}
BENCHMARK_TEMPLATE(anchorMedian, 3)->Name("anchor/median_r1")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(anchorMedian, 5)->Name("anchor/median_r2")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(anchorGaussian, 3)->Name("anchor/lowpass_3x3")->Unit(benchmark::kMicrosecond);
// highpass_low has no OpenCV equivalent of its own, so it shares the 3 x 3 Gaussian with
// lowpass_3x3; highpass_high shares the 5 x 5 in the same way, and both unsharp names share
// anchorUnsharp.
BENCHMARK_TEMPLATE(anchorGaussian, 3)->Name("anchor/highpass_low")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(anchorGaussian, 5)->Name("anchor/gaussian_5x5")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(anchorGaussian, 5)->Name("anchor/highpass_high")->Unit(benchmark::kMicrosecond);
BENCHMARK(anchorUnsharp)->Name("anchor/unsharp_r3_grey")->Unit(benchmark::kMicrosecond);
BENCHMARK(anchorUnsharp)->Name("anchor/unsharp_r3_colour")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CvFilter2D)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalStretch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogStretch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveBackground)->Unit(benchmark::kMicrosecond);
// The ours/ names match the anchor/ names above, so each pair can be read as a ratio.
BENCHMARK_TEMPLATE(oursMedian, 1)->Name("ours/median_r1")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(oursMedian, 2)->Name("ours/median_r2")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursLowPass)->Name("ours/lowpass_3x3")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursHighPassLow)->Name("ours/highpass_low")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursGaussian)->Name("ours/gaussian_5x5")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursHighPassHigh)->Name("ours/highpass_high")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursUnsharpGrey)->Name("ours/unsharp_r3_grey")->Unit(benchmark::kMicrosecond);
BENCHMARK(oursUnsharpColour)->Name("ours/unsharp_r3_colour")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmootherSharper5x5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BasRelief5x5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unsharp)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Median3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerticalSmoothing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientRemoval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColourOverload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LowPassColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DarkSubtract)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeCombine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Label)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Histogram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainFindCentre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CombineOnStar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CombineOnProfiles)->Unit(benchmark::kMicrosecond);

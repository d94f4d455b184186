#include "processing/convolution.h"

#include <algorithm>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/undo.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

constexpr int W = kFullWidth;
constexpr int H = kFullHeight;

// Row accumulators are kept for one output row at a time: each non-zero tap
// adds weight x shifted source row, a loop the compiler vectorises.
template <int Divisor>
void convolveRows(const std::uint16_t* src, std::uint16_t* dst, int firstRow, int r, const Kernel& k, int high,
                  int capValue) {
    const int n = 2 * r + 1;
    const int cols = W - 2 * r;
    std::int32_t acc[W];
    for (int y = firstRow; y < H - r; ++y) {
        std::fill(acc, acc + cols, 0);
        for (int ky = 0; ky < n; ++ky) {
            const std::uint16_t* row = src + static_cast<std::ptrdiff_t>(y - r + ky) * W;
            for (int kx = 0; kx < n; ++kx) {
                const std::int32_t w = k.weights[static_cast<std::size_t>(ky * n + kx)];
                if (w == 0) continue;
                const std::uint16_t* s = row + kx;
                if (w == 1) {
                    for (int x = 0; x < cols; ++x) acc[x] += s[x];
                } else if (w == -1) {
                    for (int x = 0; x < cols; ++x) acc[x] -= s[x];
                } else {
                    for (int x = 0; x < cols; ++x) acc[x] += w * s[x];
                }
            }
        }
        std::uint16_t* out = dst + static_cast<std::ptrdiff_t>(y) * W + r;
        for (int x = 0; x < cols; ++x) {
            const std::int32_t v = acc[x] / Divisor;
            out[x] = static_cast<std::uint16_t>(v > high ? capValue : (v < 0 ? 0 : v));
        }
    }
}

void convolve(const std::uint16_t* src, std::uint16_t* dst, int firstRow, int r, int kernel, int divisor, int high,
              int capValue) {
    const Kernel& k = convolutionKernels()[static_cast<std::size_t>(kernel)];
    switch (divisor) {
        case 1: convolveRows<1>(src, dst, firstRow, r, k, high, capValue); break;
        case 16: convolveRows<16>(src, dst, firstRow, r, k, high, capValue); break;
        case 80: convolveRows<80>(src, dst, firstRow, r, k, high, capValue); break;
        default: {
            // Any other divisor (not used by the menus) through the general path.
            const int n = 2 * r + 1;
            for (int y = firstRow; y < H - r; ++y)
                for (int x = r; x < W - r; ++x) {
                    std::int32_t sum = 0;
                    for (int i = 0; i < n * n; ++i)
                        sum += k.weights[static_cast<std::size_t>(i)] *
                               src[static_cast<std::ptrdiff_t>(y - r + i / n) * W + x - r + i % n];
                    const std::int32_t v = sum / divisor;
                    dst[static_cast<std::ptrdiff_t>(y) * W + x] =
                        static_cast<std::uint16_t>(v > high ? capValue : (v < 0 ? 0 : v));
                }
        }
    }
}

void copyRows(const Plane16& from, Plane16& to, int firstRow, int lastRow) {
    if (lastRow < firstRow) return;
    std::copy(from.begin() + static_cast<std::ptrdiff_t>(firstRow) * W,
              from.begin() + static_cast<std::ptrdiff_t>(lastRow + 1) * W, to.begin() + static_cast<std::ptrdiff_t>(firstRow) * W);
}

}  // namespace

const std::array<Kernel, 6>& convolutionKernels() {
    static const std::array<Kernel, 6> kernels = {{
        {{1, 2, 1, 2, 4, 2, 1, 2, 1}},
        {{0, 1, 2, 1, 0, 1, 4, 8, 4, 1, 2, 8, 16, 8, 2, 1, 4, 8, 4, 1, 0, 1, 2, 1, 0}},
        {{0, -1, 0, -1, 5, -1, 0, -1, 0}},
        {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {{0, -1, -1, -1, 0, -1, 1, 1, 1, -1, -1, 1, 5, 1, -1, -1, 1, 1, 1, -1, 0, -1, -1, -1, 0}},
        {{0, 0, -1, 0, 0, 0, -1, -1, -1, 0, -1, -1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0}},
    }};
    return kernels;
}

void runConvolution(CoreWorkspace& ws, int r, int kernel, int divisor) {
    takeUndoCopy(ws);
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    const int firstRow = r + (hasLabelMarker(ws) ? 10 : 0);
    convolve(ws.images.rawFrameBuffer.data(), ws.images.filterScratchBuffer.data(), firstRow, r, kernel, divisor,
             65280, 65535);
    // The scratch buffer equals the image outside the filtered rows.
    copyRows(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer, firstRow, H - 1 - r);
}

void convolvePlane(Plane16& plane, Plane16& scratch, int r, int kernel, int divisor) {
    convolve(plane.data(), scratch.data(), r, r, kernel, divisor, 65535, 65535);
    for (int y = r; y < H - r; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * W;
        std::copy(scratch.begin() + row + r, scratch.begin() + row + W - r, plane.begin() + row + r);
    }
}

ColourFilterResult lowPassColour(CoreWorkspace& ws) {
    if (!ws.image.colourImage) return ColourFilterResult::NotColour;
    takeColourFilterUndoCopy(ws);
    // The colour work planes are the scratch, so that the colour undo copy stays intact.
    for (std::size_t p = 0; p < 3; ++p) convolvePlane(ws.images.colourPlanes[p], ws.images.colourWorkPlanes[p], 1, 0, 16);
    return ColourFilterResult::Done;
}

void highPassLowPower(CoreWorkspace& ws) {
    runConvolution(ws, 1, 2, 1);
    appendHistory(ws, "High Pass Low Power Filter");
}
void highPassHighPower(CoreWorkspace& ws) {
    runConvolution(ws, 2, 3, 1);
    appendHistory(ws, "High Pass High Power Filter");
}
void smootherSharper(CoreWorkspace& ws) {
    runConvolution(ws, 2, 4, 1);
    appendHistory(ws, "Smoother/Sharper Filter");
}
void gaussianSmoother(CoreWorkspace& ws) {
    runConvolution(ws, 2, 1, 80);
    appendHistory(ws, "Gaussian Filter");
}
void lowPassSmoother(CoreWorkspace& ws) {
    runConvolution(ws, 1, 0, 16);
    appendHistory(ws, "Lowpass Smoother Filter");
}
void basRelief(CoreWorkspace& ws) {
    runConvolution(ws, 2, 5, 1);
    appendHistory(ws, "Bas Relief Filter");
}

}  // namespace vesperin

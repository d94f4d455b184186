#include "processing/convolution.h"

#include <algorithm>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/undo.h"

namespace vesperin {

namespace {

constexpr int W = kFullWidth;
constexpr int H = kFullHeight;

constexpr auto kKernels = VESPERIN_SIMD_KERNELS(convolveImage);

// Whether the kernel is run at the radius and divisor it is made for, the
// only pairings the whole-frame pass knows.
bool tablePairing(int r, int kernel, int divisor) {
    if (kernel < 0 || kernel >= static_cast<int>(kConvolutionKernels.size())) return false;
    const auto k = static_cast<std::size_t>(kernel);
    return r == kConvolutionRadius[k] && divisor == kConvolutionDivisor[k];
}

// Any other pairing (no menu uses one) by the plain rule, from `src` into
// `dst`: rows firstRow .. 579 - r, columns r .. 751 - r.
void convolvePlain(const std::uint16_t* src, std::uint16_t* dst, int firstRow, int r, int kernel, int divisor,
                   int high) {
    const Kernel& k = kConvolutionKernels[static_cast<std::size_t>(kernel)];
    const int n = 2 * r + 1;
    for (int y = firstRow; y < H - r; ++y)
        for (int x = r; x < W - r; ++x) {
            std::int32_t sum = 0;
            for (int i = 0; i < n * n; ++i) {
                const std::int32_t w = i < 25 ? k.weights[static_cast<std::size_t>(i)] : 0;
                sum += w * src[static_cast<std::ptrdiff_t>(y - r + i / n) * W + x - r + i % n];
            }
            const std::int32_t v = sum / divisor;
            dst[static_cast<std::ptrdiff_t>(y) * W + x] =
                static_cast<std::uint16_t>(v > high ? 65535 : (v < 0 ? 0 : v));
        }
}

}  // namespace

const std::array<Kernel, 6>& convolutionKernels() { return kConvolutionKernels; }

void runConvolution(CoreWorkspace& ws, int r, int kernel, int divisor) {
    runConvolution(ws, r, kernel, divisor, widestInstructionSet());
}

void runConvolution(CoreWorkspace& ws, int r, int kernel, int divisor, InstructionSet set) {
    auto& im = ws.images;
    const int firstRow = r + (hasLabelMarker(ws) ? 10 : 0);
    if (tablePairing(r, kernel, divisor)) {
        // The undo copy, the filtering and the scratch copy in one pass over
        // the frame (see the kernel); as with takeUndoCopy, the colour undo
        // copy is no longer valid.
        ws.image.colourUndoValid = false;
        kKernels.on(set)({im.rawFrameBuffer.data(), im.undoBuffer.data(), im.filterScratchBuffer.data()}, kernel,
                         firstRow, 65280);
        return;
    }
    takeUndoCopy(ws);
    copyFrame(im.rawFrameBuffer, im.filterScratchBuffer);
    convolvePlain(im.rawFrameBuffer.data(), im.filterScratchBuffer.data(), firstRow, r, kernel, divisor, 65280);
    copyFrame(im.filterScratchBuffer, im.rawFrameBuffer);
}

void convolvePlane(Plane16& plane, Plane16& scratch, int r, int kernel, int divisor) {
    convolvePlane(plane, scratch, r, kernel, divisor, widestInstructionSet());
}

void convolvePlane(Plane16& plane, Plane16& scratch, int r, int kernel, int divisor, InstructionSet set) {
    if (tablePairing(r, kernel, divisor)) {
        kKernels.on(set)({plane.data(), scratch.data(), nullptr}, kernel, r, 65535);
        return;
    }
    convolvePlain(plane.data(), scratch.data(), r, r, kernel, divisor, 65535);
    for (int y = r; y < H - r; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * W;
        std::copy(scratch.begin() + row + r, scratch.begin() + row + W - r, plane.begin() + row + r);
    }
}

ColourFilterResult lowPassColour(CoreWorkspace& ws) {
    if (!ws.image.colourImage) return ColourFilterResult::NotColour;
    takeColourFilterUndoCopy(ws);
    // The colour work planes are the scratch, so that the colour undo copy stays intact.
    for (std::size_t p = 0; p < 3; ++p)
        convolvePlane(ws.images.colourPlanes[p], ws.images.colourWorkPlanes[p], 1, 0, 16);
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

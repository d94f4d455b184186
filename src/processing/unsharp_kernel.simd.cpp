// The unsharp mask's inner loops for one vector width (compiled once per
// instruction set, see core/simd_kernels.h).
//
// Column sums of the band of 2r + 1 rows are moved down one row at a time;
// a pixel's box sum is then 2r + 1 neighbouring column sums. The mean and the
// push away from it run on whole vectors: the mean by a float division that
// is exact here, the push on 16-bit lanes with 16-bit products.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/image_model.h"
#include "processing/unsharp_kernel.h"

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

#include "processing/pixel_lanes.inc"

constexpr int W = kFullWidth;
constexpr int H = kFullHeight;

using S16 = std::int16_t __attribute__((vector_size(kVectorBytes)));  // lane masks of U16 comparisons

[[gnu::always_inline]] inline U16 splat16(std::uint16_t v) { return U16{} + v; }

// trunc(sum / n^2) for whole sums below 2^24 (n <= 15): the float quotient is
// rounded once and cannot reach the next whole number, which lies at least
// 1 / 225 above the true quotient, more than half a float step at 65,536.
[[gnu::always_inline]] inline I32 boxMean(I32 sum, F32 area) {
    return __builtin_convertvector(__builtin_convertvector(sum, F32) / area, I32);
}

// p + (p - mean) x power, above 65,280 -> 65,535, below 0 -> 0, on 16-bit
// lanes: |p - mean| x power is only formed when it fits 16 bits (|p - mean| <=
// 65,535 / power); beyond that the result is 65,535 upwards, 0 downwards.
[[gnu::always_inline]] inline U16 pushed(U16 p, U16 mean, U16 power, U16 limit) {
    const S16 up = p >= mean;
    const U16 distance = up ? p - mean : mean - p;
    const S16 far = distance > limit;
    const U16 step = distance * power;
    const U16 raised = p + step;
    const U16 upValue = (far | (raised < p)) ? splat16(65535) : raised;
    const U16 downValue = (far | (step > p)) ? splat16(0) : p - step;
    const U16 v = up ? upValue : downValue;
    return v > splat16(65280) ? splat16(65535) : v;
}

// The sum of 2R + 1 column sums from column x on.
template <int R>
[[gnu::always_inline]] inline I32 boxSum(const std::int32_t* columns, int x) {
    I32 s = loadSums(columns + x);
    for (int i = 1; i <= 2 * R; ++i) s += loadSums(columns + x + i);
    return s;
}

// The whole frame in one pass: source rows are copied into the undo frame as
// they are first read, output rows are written into the image in place and
// into the scratch frame.
template <int R>
void filterImage(const UnsharpFrames& frames, int power, int firstRow) {
    constexpr int n = 2 * R + 1;
    constexpr int cols = W - 2 * R;
    constexpr std::size_t rowBytes = W * sizeof(std::uint16_t);
    static_assert(W % kLanes == 0 && cols >= 2 * kLanes);
    auto at = [](std::uint16_t* frame, int y) { return frame + static_cast<std::ptrdiff_t>(y) * W; };
    auto copyRows = [&](std::uint16_t* to, int begin, int end) {
        if (end > begin)
            std::memcpy(at(to, begin), at(frames.image, begin), static_cast<std::size_t>(end - begin) * rowBytes);
    };
    const F32 area = F32{} + static_cast<float>(n * n);
    const U16 powers = splat16(static_cast<std::uint16_t>(power));
    const U16 limit = splat16(static_cast<std::uint16_t>(power > 0 ? 65535 / power : 65535));
    const int startRow = firstRow + R;
    const int endRow = H - 1 - R;  // rows startRow .. endRow - 1 are filtered

    alignas(64) std::int32_t columns[W];
    copyRows(frames.undo, 0, startRow + R + 1);
    copyRows(frames.scratch, 0, startRow);
    for (int x = 0; x < W; x += kLanes) {
        I32 s = widen(at(frames.undo, firstRow) + x);
        for (int j = 1; j < n; ++j) s += widen(at(frames.undo, firstRow + j) + x);
        storeSums(columns + x, s);
    }
    for (int y = startRow; y < endRow; ++y) {
        if (y > startRow) {
            copyRow(at(frames.undo, y + R), at(frames.image, y + R));
            const std::uint16_t* add = at(frames.undo, y + R);
            const std::uint16_t* sub = at(frames.undo, y - R - 1);
            for (int x = 0; x < W; x += kLanes)
                storeSums(columns + x, loadSums(columns + x) + widen(add + x) - widen(sub + x));
        }
        const std::uint16_t* in = at(frames.undo, y) + R;
        std::uint16_t* out = at(frames.image, y) + R;
        std::uint16_t* outCopy = at(frames.scratch, y) + R;
        for (int x0 = 0;; x0 += 2 * kLanes) {
            // The last step moves back to end at the last column; columns done twice come out the same.
            const int x = x0 + 2 * kLanes > cols ? cols - 2 * kLanes : x0;
            const U16 mean =
                narrow(boxMean(boxSum<R>(columns, x), area), boxMean(boxSum<R>(columns, x + kLanes), area));
            const U16 v = pushed(loadPixels(in + x), mean, powers, limit);
            storePixels(out + x, v);
            storePixels(outCopy + x, v);
            if (x0 + 2 * kLanes >= cols) break;
        }
        for (int x = 0; x < R; ++x) {
            outCopy[x - R] = out[x - R];
            outCopy[cols + x] = out[cols + x];
        }
    }
    copyRows(frames.undo, endRow + R, H);
    copyRows(frames.scratch, endRow, H);
}

}  // namespace

void unsharpImage(const UnsharpFrames& frames, int radius, int power, int firstRow) {
    switch (radius) {
        case 1:
            return filterImage<1>(frames, power, firstRow);
        case 2:
            return filterImage<2>(frames, power, firstRow);
        case 3:
            return filterImage<3>(frames, power, firstRow);
        case 4:
            return filterImage<4>(frames, power, firstRow);
        case 5:
            return filterImage<5>(frames, power, firstRow);
        case 6:
            return filterImage<6>(frames, power, firstRow);
        default:
            return filterImage<7>(frames, power, firstRow);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

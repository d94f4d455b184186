// The convolution engine's inner loops for one vector width (compiled once
// per instruction set, see core/simd_kernels.h).
//
// Sums are 32-bit lanes held in registers across all taps of a pixel; the
// weights are constants of each kernel, so a tap costs an add, a subtract or
// a shift and add. The kernels whose weights allow it first sum down the
// columns of the window once per row (see kSplit).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/image_model.h"
#include "processing/convolution_kernel.h"

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

#include "processing/pixel_lanes.inc"

constexpr int W = kFullWidth;
constexpr int H = kFullHeight;

// Sums of the weighted taps, tap t = row t / n, column t % n of the window.
template <int K, std::size_t T>
[[gnu::always_inline]] inline I32 addTap(I32 acc, const std::uint16_t* const* rows, int x) {
    constexpr int n = 2 * kConvolutionRadius[K] + 1;
    constexpr std::int32_t w = kConvolutionKernels[K].weights[T];
    const std::uint16_t* at = rows[T / n] + x + static_cast<int>(T % n);
    if constexpr (w == 0)
        return acc;
    else if constexpr (w == 1)
        return acc + widen(at);
    else if constexpr (w == -1)
        return acc - widen(at);
    else
        return acc + w * widen(at);
}

template <int K, std::size_t... T>
[[gnu::always_inline]] inline I32 windowSum(const std::uint16_t* const* rows, int x, std::index_sequence<T...>) {
    I32 acc{};
    ((acc = addTap<K, T>(acc, rows, x)), ...);
    return acc;
}

template <int K>
[[gnu::always_inline]] inline I32 windowSum(const std::uint16_t* const* rows, int x) {
    constexpr int n = 2 * kConvolutionRadius[K] + 1;
    return windowSum<K>(rows, x, std::make_index_sequence<n * n>{});
}

// sum / d truncated towards zero, for the divisors of the table.
template <int K>
[[gnu::always_inline]] inline I32 divide(I32 sum) {
    constexpr int d = kConvolutionDivisor[K];
    if constexpr (d == 1) {
        return sum;
    } else if constexpr (d == 16) {
        return sum >> 4;  // the weights are positive: sum >= 0
    } else {
        static_assert(d == 80);
        // sum >= 0 and below 2^23: sum / 80 = (sum / 16) / 5 = trunc((2x + 1) x 0.1f)
        // with x = sum / 16 < 2^19; the quotient's fraction, an odd tenth, stays
        // 0.1 away from a whole number, far beyond the float product's error
        // (see the exhaustive check in the tests).
        const I32 x = sum >> 4;
        const F32 f = __builtin_convertvector(x + x + 1, F32) * 0.1f;
        return __builtin_convertvector(f, I32);
    }
}

[[gnu::always_inline]] inline I32 capped(I32 v, I32 high) {
    v = v > high ? splat(65535) : v;
    return v < 0 ? splat(0) : v;
}

// The low pass, the Gaussian and the high pass high power split into a pass
// down the columns and one along the row (whole-number sums regrouped, so
// the results are the same):
//   low pass:  column sums a = r0 + 2 r1 + r2; row: a[-1] + 2 a[0] + a[1]
//   Gaussian:  rows 0 1 2 1 0 times columns 1 4 8 4 1, plus rows 1 0 0 0 1
//              times columns 0 1 2 1 0 (a = r1 + 2 r2 + r3, b = r0 + r4)
//   high pass: 26 x centre - the 5 x 5 box (a = r0 + .. + r4)
template <int K>
constexpr bool kSplit = K == 0 || K == 1 || K == 3;

struct ColumnSums {
    alignas(64) std::int32_t a[W];
    alignas(64) std::int32_t b[W];
};

template <int K>
[[gnu::always_inline]] inline void columnSums(const std::uint16_t* const* rows, ColumnSums& sums) {
    static_assert(W % kLanes == 0);
    for (int x = 0; x < W; x += kLanes) {
        if constexpr (K == 0) {
            storeSums(sums.a + x, widen(rows[0] + x) + 2 * widen(rows[1] + x) + widen(rows[2] + x));
        } else if constexpr (K == 1) {
            storeSums(sums.a + x, widen(rows[1] + x) + 2 * widen(rows[2] + x) + widen(rows[3] + x));
            storeSums(sums.b + x, widen(rows[0] + x) + widen(rows[4] + x));
        } else {
            storeSums(sums.a + x, (widen(rows[0] + x) + widen(rows[1] + x)) + widen(rows[2] + x) +
                                      (widen(rows[3] + x) + widen(rows[4] + x)));
        }
    }
}

// The window sum of output column x (the window's left column is x).
template <int K>
[[gnu::always_inline]] inline I32 rowSum(const ColumnSums& sums, const std::uint16_t* const* rows, int x) {
    auto a = [&](int i) { return loadSums(sums.a + x + i); };
    if constexpr (K == 0) {
        return a(0) + 2 * a(1) + a(2);
    } else if constexpr (K == 1) {
        auto b = [&](int i) { return loadSums(sums.b + x + i); };
        return (a(0) + a(4)) + 4 * (a(1) + a(3)) + 8 * a(2) + (b(1) + b(3)) + 2 * b(2);
    } else {
        const I32 centre = widen(rows[2] + x + 2);
        return 26 * centre - ((a(0) + a(1)) + a(2) + (a(3) + a(4)));
    }
}

// One output row: rows[j] is source row y - r + j; out (and outCopy when not
// null) is image row y from column r.
template <int K>
void filterRow(const std::uint16_t* const* rows, std::uint16_t* out, std::uint16_t* outCopy, I32 high) {
    constexpr int cols = W - 2 * kConvolutionRadius[K];
    ColumnSums sums;
    if constexpr (kSplit<K>) columnSums<K>(rows, sums);
    auto sum = [&](int x) {
        if constexpr (kSplit<K>)
            return rowSum<K>(sums, rows, x);
        else
            return windowSum<K>(rows, x);
    };
    for (int x0 = 0;; x0 += 2 * kLanes) {
        // The last step moves back to end at the last column; columns done twice come out the same.
        const int x = x0 + 2 * kLanes > cols ? cols - 2 * kLanes : x0;
        const I32 lo = sum(x);
        const I32 hi = sum(x + kLanes);
        const U16 v = narrow(capped(divide<K>(lo), high), capped(divide<K>(hi), high));
        storePixels(out + x, v);
        if (outCopy) storePixels(outCopy + x, v);
        if (x0 + 2 * kLanes >= cols) break;
    }
}

// The whole frame in one pass: each source row is copied into the source
// frame as it is first needed, output rows are written into the image in
// place and into the copy frame (its border pixels copied from the image).
template <int K>
void filterImage(const ConvolutionFrames& frames, int firstRow, int high) {
    constexpr int r = kConvolutionRadius[K];
    constexpr int n = 2 * r + 1;
    constexpr std::size_t rowBytes = W * sizeof(std::uint16_t);
    auto at = [](std::uint16_t* frame, int y) { return frame + static_cast<std::ptrdiff_t>(y) * W; };
    auto copyRows = [&](std::uint16_t* to, std::uint16_t* from, int begin, int end) {
        if (end > begin) std::memcpy(at(to, begin), at(from, begin), static_cast<std::size_t>(end - begin) * rowBytes);
    };
    const I32 highs = splat(high);
    int copied = 0;  // source rows below this one are in the source frame
    if (frames.copy) copyRows(frames.copy, frames.image, 0, firstRow);
    for (int y = firstRow; y < H - r; ++y) {
        if (copied == y + r)
            copyRow(at(frames.source, copied), at(frames.image, copied));
        else
            copyRows(frames.source, frames.image, copied, y + r + 1);
        copied = y + r + 1;
        const std::uint16_t* rows[n];
        for (int j = 0; j < n; ++j) rows[j] = at(frames.source, y - r + j);
        std::uint16_t* out = at(frames.image, y);
        std::uint16_t* outCopy = frames.copy ? at(frames.copy, y) : nullptr;
        filterRow<K>(rows, out + r, outCopy ? outCopy + r : nullptr, highs);
        if (outCopy)
            for (int x = 0; x < r; ++x) {
                outCopy[x] = out[x];
                outCopy[W - 1 - x] = out[W - 1 - x];
            }
    }
    copyRows(frames.source, frames.image, copied, H);
    if (frames.copy) copyRows(frames.copy, frames.image, H - r, H);
}

}  // namespace

void convolveImage(const ConvolutionFrames& frames, int kernel, int firstRow, int high) {
    switch (kernel) {
        case 0:
            return filterImage<0>(frames, firstRow, high);
        case 1:
            return filterImage<1>(frames, firstRow, high);
        case 2:
            return filterImage<2>(frames, firstRow, high);
        case 3:
            return filterImage<3>(frames, firstRow, high);
        case 4:
            return filterImage<4>(frames, firstRow, high);
        default:
            return filterImage<5>(frames, firstRow, high);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

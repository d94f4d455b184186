// The median filter's inner loops for one vector width (compiled once per
// instruction set, see core/simd_kernels.h).
//
// Values are compared as "keys": AVX2 and wider have unsigned 16-bit min/max,
// the SSE2 baseline only signed ones, so there a key is the value with its top
// bit flipped (the order is kept).

#include "processing/median_kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "core/image_model.h"
#include "processing/median_network.h"
#include "processing/median_threshold.h"

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

constexpr int kVectorBytes = VESPERIN_SIMD_BYTES;

using V = std::int16_t __attribute__((vector_size(kVectorBytes)));
using U = std::uint16_t __attribute__((vector_size(kVectorBytes)));
constexpr int kLanes = kVectorBytes / 2;

#ifdef __SSE4_1__
using K = U;
[[gnu::always_inline]] inline K toKey(U v) { return v; }
[[gnu::always_inline]] inline U fromKey(K k) { return k; }
#else
using K = V;
[[gnu::always_inline]] inline K toKey(U v) { return reinterpret_cast<V>(v ^ static_cast<std::uint16_t>(0x8000)); }
[[gnu::always_inline]] inline U fromKey(K k) { return reinterpret_cast<U>(k) ^ static_cast<std::uint16_t>(0x8000); }
#endif

[[gnu::always_inline]] inline U loadRaw(const std::uint16_t* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void storeRaw(std::uint16_t* p, U v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline K loadKey(const std::uint16_t* p) {
    K v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void storeKey(std::uint16_t* p, K v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline K vmin(K a, K b) { return a < b ? a : b; }
[[gnu::always_inline]] inline K vmax(K a, K b) { return a < b ? b : a; }
[[gnu::always_inline]] inline U asUnsigned(K k) { return reinterpret_cast<U>(k); }

// (a x b) >> 16 of each value.
[[gnu::always_inline]] inline U mulHigh(U a, U b) {
#if defined(__AVX512BW__) && VESPERIN_SIMD_BYTES == 64
    return reinterpret_cast<U>(_mm512_mulhi_epu16(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)));
#elif defined(__AVX2__) && VESPERIN_SIMD_BYTES == 32
    return reinterpret_cast<U>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
#elif defined(__SSE2__) && VESPERIN_SIMD_BYTES == 16
    return reinterpret_cast<U>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    using W = std::uint32_t __attribute__((vector_size(2 * kVectorBytes)));
    return __builtin_convertvector((__builtin_convertvector(a, W) * __builtin_convertvector(b, W)) >> 16, U);
#endif
}

template <const auto& Program, std::size_t I, typename Load>
[[gnu::always_inline]] inline void step(K* slot, Load& load) {
    using median_network::OpKind;
    constexpr median_network::Op op = Program.ops[I];
    if constexpr (op.kind == OpKind::Load)
        slot[op.dst] = load(op.a, op.b);
    else if constexpr (op.kind == OpKind::Min)
        slot[op.dst] = vmin(slot[op.a], slot[op.b]);
    else
        slot[op.dst] = vmax(slot[op.a], slot[op.b]);
}

template <const auto& Program, std::size_t First, typename Load, std::size_t... I>
[[gnu::always_inline]] inline void runSteps(K* slot, Load& load, std::index_sequence<I...>) {
    (step<Program, First + I>(slot, load), ...);
}

// The steps unrolled in runs of at most 200, which keeps each fold within
// clang's expression nesting limit (256); the code comes out the same.
template <const auto& Program, std::size_t First = 0, typename Load>
[[gnu::always_inline]] inline void run(K* slot, Load& load) {
    constexpr std::size_t left = Program.ops.size() - First;
    constexpr std::size_t count = left < 200 ? left : 200;
    runSteps<Program, First>(slot, load, std::make_index_sequence<count>{});
    if constexpr (First + count < Program.ops.size()) run<Program, First + count>(slot, load);
}

// The power of the adaptive rule as the threshold wants it (median_threshold.h).
struct Power {
    U tenths;
    U share;
};

Power powerOf(int powerTenths) {
    return {U{} + static_cast<std::uint16_t>(powerTenths), U{} + medianPowerShare(powerTenths)};
}

// Where the minimum search starts: the window minimum is taken no higher.
[[gnu::always_inline]] inline K minimumStart() { return toKey(U{} + static_cast<std::uint16_t>(65000)); }

// The adaptive rule: the median replaces the pixel when
// |median - pixel| > trunc((maximum - minimum) x power x 0.1), the minimum
// already no higher than its start (threshold: see median_threshold.h).
[[gnu::always_inline]] inline U adaptiveRule(K pixel, K median, K minimum, K maximum, const Power& power) {
    // Differences of keys are the differences of the values (taken unsigned:
    // 16-bit wrap-around is intended, signed overflow is not allowed).
    const U range = asUnsigned(maximum) - asUnsigned(minimum);
    U threshold;
    medianThreshold(range, power.tenths, power.share, mulHigh, threshold);
    const U distance = asUnsigned(vmax(median, pixel)) - asUnsigned(vmin(median, pixel));
    return fromKey(distance > threshold ? median : pixel);
}

// Sorts the row segments of one source row: rank k of the segment starting at
// x goes to sorted[k * kFullWidth + x], x = 0 .. kFullWidth - N. The row is
// copied to `copy` from the same loads.
template <int N>
void sortSegments(const std::uint16_t* row, std::uint16_t* copy, std::uint16_t* sorted) {
    constexpr const auto& program = median_network::kSegment<N>;
    constexpr int positions = kFullWidth - N + 1;
    K slot[program.slots];
    for (int x0 = 0;; x0 += kLanes) {
        const bool last = x0 + kLanes >= positions;
        const int x = last ? positions - kLanes : x0;
        U raw[N];
        for (int c = 0; c < N; ++c) raw[c] = loadRaw(row + x + c);
        storeRaw(copy + x, raw[0]);
        // The last load reaches the end of the row.
        if (last) storeRaw(copy + x + N - 1, raw[N - 1]);
        auto load = [&](int, int c) { return toKey(raw[c]); };
        run<program>(slot, load);
        for (int k = 0; k < N; ++k)
            storeKey(sorted + k * kFullWidth + x, slot[program.outputs[static_cast<std::size_t>(k)]]);
        if (last) break;
    }
}

// The r columns at either side of G rows keep their values.
template <int r, int G>
void copyEdges(const std::uint16_t* source, std::uint16_t* scratch) {
    for (int g = 0; g < G; ++g) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(g) * kFullWidth;
        for (int c = 0; c < r; ++c) {
            scratch[row + c] = source[row + c];
            scratch[row + kFullWidth - 1 - c] = source[row + kFullWidth - 1 - c];
        }
    }
}

// G output rows: the window networks give median, minimum and maximum of every
// window, the rule then decides each pixel, written to the image and the
// scratch frame. segments[j]: the sorted segments of source row y0 - N / 2 + j;
// source/image/scratch: rows y0 ..
template <int N, int G>
void filterRows(const std::uint16_t* const* segments, const std::uint16_t* source, std::uint16_t* image,
                std::uint16_t* scratch, const Power& power) {
    constexpr const auto& program = median_network::kWindow<N, G>;
    constexpr int r = N / 2;
    constexpr int positions = kFullWidth - N + 1;
    K slot[program.slots];
    for (int x0 = 0;; x0 += kLanes) {
        const int x = x0 + kLanes > positions ? positions - kLanes : x0;
        auto load = [&](int j, int k) { return loadKey(segments[j] + k * kFullWidth + x); };
        run<program>(slot, load);
        for (int g = 0; g < G; ++g) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(g) * kFullWidth + x + r;
            auto out = [&](int s) { return slot[program.outputs[static_cast<std::size_t>(3 * g + s)]]; };
            const U filtered =
                adaptiveRule(toKey(loadRaw(source + at)), out(0), vmin(out(1), minimumStart()), out(2), power);
            storeRaw(image + at, filtered);
            storeRaw(scratch + at, filtered);
        }
        if (x0 + kLanes >= positions) break;
    }
    copyEdges<r, G>(source, scratch);
}

auto rowAt(std::uint16_t* frame, int y) { return frame + static_cast<std::ptrdiff_t>(y) * kFullWidth; }

// Copies rows begin .. end - 1 of one frame to another.
void copyRows(std::uint16_t* to, const std::uint16_t* from, int begin, int end) {
    if (end > begin)
        std::memcpy(rowAt(to, begin), from + static_cast<std::ptrdiff_t>(begin) * kFullWidth,
                    static_cast<std::size_t>(end - begin) * kFullWidth * sizeof(std::uint16_t));
}

// Radius 2 and 3, the whole frame in one pass over it. Rows from `firstRow` on
// are copied to the undo frame as they are first read and sorted (the undo
// copy is then the unfiltered source of every later step), rows above it
// directly; the filtered rows go into the image in place and into the scratch
// frame, so that no frame is walked twice. `work` holds the sorted segments of
// the N + G - 1 latest source rows.
template <int N, int G>
void filterImage(const MedianFrames& frames, int firstRow, int powerTenths, std::uint16_t* work) {
    constexpr int r = N / 2;
    constexpr int ring = N + G - 1;
    constexpr std::ptrdiff_t rowSize = static_cast<std::ptrdiff_t>(N) * kFullWidth;
    static_assert(ring * rowSize <= static_cast<std::ptrdiff_t>(kMedianWorkElements));
    auto sortedOf = [&](int y) { return work + (y % ring) * rowSize; };
    const Power power = powerOf(powerTenths);
    copyRows(frames.undo, frames.image, 0, firstRow);
    // Rows the filter does not change: the scratch frame takes them as they are.
    copyRows(frames.scratch, frames.image, 0, firstRow + r);
    copyRows(frames.scratch, frames.image, kFullHeight - r, kFullHeight);

    const int endRow = kFullHeight - r;
    int sortedUpTo = firstRow;  // rows above this one are in the undo frame and sorted
    for (int y0 = firstRow + r; y0 < endRow; y0 += G) {
        // The last group moves up to end at the last row; rows done twice come out the same.
        const int y = y0 + G > endRow ? endRow - G : y0;
        for (; sortedUpTo <= y + G - 1 + r; ++sortedUpTo)
            sortSegments<N>(rowAt(frames.image, sortedUpTo), rowAt(frames.undo, sortedUpTo), sortedOf(sortedUpTo));
        const std::uint16_t* segments[ring];
        for (int j = 0; j < ring; ++j) segments[j] = sortedOf(y - r + j);
        filterRows<N, G>(segments, rowAt(frames.undo, y), rowAt(frames.image, y), rowAt(frames.scratch, y), power);
    }
}

// The three values from p, sorted.
struct Sorted3 {
    K low, mid, high;
};

[[gnu::always_inline]] inline Sorted3 sortThree(const std::uint16_t* p) {
    const K a = toKey(loadRaw(p)), b = toKey(loadRaw(p + 1)), c = toKey(loadRaw(p + 2));
    const K abLow = vmin(a, b), abHigh = vmax(a, b);
    const K t = vmin(abHigh, c);
    return {vmin(abLow, t), vmax(abLow, t), vmax(abHigh, c)};
}

// Radius 1, G output rows (G even) at x .. x + kLanes - 1, each source row's
// three-pixel segments sorted in registers. The 3 x 3 median is the median of
// (largest low, middle of the middles, smallest high) of its three sorted
// segments; two windows one above the other share their middle rows.
// `source` is the row above the first output row, in the undo frame.
template <int G>
[[gnu::always_inline]] inline void filterColumns3(const std::uint16_t* source, std::uint16_t* image,
                                                  std::uint16_t* scratch, int x, const Power& power) {
    auto rowOf = [&](int j) { return source + static_cast<std::ptrdiff_t>(j) * kFullWidth + x; };
    Sorted3 above = sortThree(rowOf(0)), upper = sortThree(rowOf(1));
#pragma GCC unroll 16
    for (int g = 0; g < G; g += 2) {
        const Sorted3 lower = sortThree(rowOf(g + 2)), below = sortThree(rowOf(g + 3));
        const K lowMax = vmax(upper.low, lower.low);
        const K lowMin = vmin(vmin(upper.low, lower.low), minimumStart());
        const K midMin = vmin(upper.mid, lower.mid), midMax = vmax(upper.mid, lower.mid);
        const K highMin = vmin(upper.high, lower.high), highMax = vmax(upper.high, lower.high);
        auto decide = [&](const Sorted3& extra, int row) {
            const K a = vmax(lowMax, extra.low);
            const K m = vmax(midMin, vmin(midMax, extra.mid));
            const K c = vmin(highMin, extra.high);
            const K median = vmax(vmin(a, m), vmin(vmax(a, m), c));
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * kFullWidth + x + 1;
            const U filtered = adaptiveRule(toKey(loadRaw(source + at + kFullWidth)), median, vmin(lowMin, extra.low),
                                            vmax(highMax, extra.high), power);
            storeRaw(image + at, filtered);
            storeRaw(scratch + at, filtered);
        };
        decide(above, g);
        decide(below, g + 1);
        above = lower;
        upper = below;
    }
}

// Radius 1, the whole frame in blocks of G rows: the block's source rows are
// copied to the undo frame first, and the filter reads only the undo frame, so
// that the image can take its filtered rows in place; each block is small
// enough to stay in the fastest cache between the copy and the filter.
template <int G>
void filterImage3(const MedianFrames& frames, int firstRow, int powerTenths) {
    constexpr int positions = kFullWidth - 2;
    const Power power = powerOf(powerTenths);
    const int endRow = kFullHeight - 1;
    // The rows above the first filtered one (and its upper neighbour), and the
    // last row: the scratch frame takes them as they are.
    copyRows(frames.undo, frames.image, 0, firstRow + 1);
    copyRows(frames.scratch, frames.image, 0, firstRow + 1);
    copyRows(frames.scratch, frames.image, endRow, kFullHeight);
    int copiedUpTo = firstRow + 1;
    for (int y0 = firstRow + 1; y0 < endRow; y0 += G) {
        // The last block moves up to end at the last row; rows done twice come out the same.
        const int y = y0 + G > endRow ? endRow - G : y0;
        if (copiedUpTo < y + G + 1) {
            copyRows(frames.undo, frames.image, copiedUpTo, y + G + 1);
            copiedUpTo = y + G + 1;
        }
        const std::uint16_t* source = rowAt(frames.undo, y - 1);
        std::uint16_t* image = rowAt(frames.image, y);
        std::uint16_t* scratch = rowAt(frames.scratch, y);
        // The next block's rows are fetched while this one is filtered.
        const int aheadRows = y + 2 * G < kFullHeight ? G : kFullHeight - 1 - y - G;
        const std::uint16_t* aheadImage = rowAt(frames.image, y + G + 1);
        const std::uint16_t* aheadUndo = rowAt(frames.undo, y + G + 1);
        const std::uint16_t* aheadScratch = rowAt(frames.scratch, y + G);
        for (int x0 = 0;; x0 += kLanes) {
            const bool last = x0 + kLanes >= positions;
            for (int j = 0; j < aheadRows; ++j) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * kFullWidth + x0;
                __builtin_prefetch(aheadImage + at, 0, 3);
                __builtin_prefetch(aheadUndo + at, 1, 3);
                __builtin_prefetch(aheadScratch + at, 1, 3);
            }
            filterColumns3<G>(source, image, scratch, last ? positions - kLanes : x0, power);
            if (last) break;
        }
        copyEdges<1, G>(source + kFullWidth, scratch);
    }
}

// Output rows worked on together (they share most of their windows), per radius.
constexpr int kGroupRows[3] = {8, 4, 4};

}  // namespace

void medianFilterImage(const MedianFrames& frames, int radius, int firstRow, int powerTenths, std::uint16_t* work) {
    switch (radius) {
        case 1:
            return filterImage3<kGroupRows[0]>(frames, firstRow, powerTenths);
        case 2:
            return filterImage<5, kGroupRows[1]>(frames, firstRow, powerTenths, work);
        default:
            return filterImage<7, kGroupRows[2]>(frames, firstRow, powerTenths, work);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

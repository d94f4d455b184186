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

#include "core/image_model.h"
#include "processing/median_network.h"
#include "processing/median_threshold.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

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

// The adaptive rule: the median replaces the pixel when
// |median - pixel| > trunc((maximum - minimum) x power x 0.1), the minimum
// search starting at 65,000 (threshold: see median_threshold.h).
[[gnu::always_inline]] inline U adaptiveRule(K pixel, K median, K minimum, K maximum, U power) {
    const K minimumStart = toKey(U{} + static_cast<std::uint16_t>(65000));
    // Differences of keys are the differences of the values (taken unsigned:
    // 16-bit wrap-around is intended, signed overflow is not allowed).
    const U range = asUnsigned(maximum) - asUnsigned(vmin(minimum, minimumStart));
    U threshold;
    medianThreshold(range, power, threshold);
    const U distance = asUnsigned(vmax(median, pixel)) - asUnsigned(vmin(median, pixel));
    const K far = reinterpret_cast<K>(distance > threshold);
    return fromKey(far ? median : pixel);
}

// G output rows: the window networks give median, minimum and maximum of every
// window, the rule then decides each pixel, written to the image and the scratch frame.
// segments[j]: the sorted segments of source row y0 - N / 2 + j; source/image/scratch: rows y0 ..
template <int N, int G>
void filterRows(const std::uint16_t* const* segments, const std::uint16_t* source, std::uint16_t* image,
                std::uint16_t* scratch, int powerTenths) {
    constexpr const auto& program = median_network::kWindow<N, G>;
    constexpr int r = N / 2;
    constexpr int positions = kFullWidth - N + 1;
    const U power = U{} + static_cast<std::uint16_t>(powerTenths);
    K slot[program.slots];
    for (int x0 = 0;; x0 += kLanes) {
        const int x = x0 + kLanes > positions ? positions - kLanes : x0;
        auto load = [&](int j, int k) { return loadKey(segments[j] + k * kFullWidth + x); };
        run<program>(slot, load);
        for (int g = 0; g < G; ++g) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(g) * kFullWidth + x + r;
            auto out = [&](int s) { return slot[program.outputs[static_cast<std::size_t>(3 * g + s)]]; };
            const U filtered = adaptiveRule(toKey(loadRaw(source + at)), out(0), out(1), out(2), power);
            storeRaw(image + at, filtered);
            storeRaw(scratch + at, filtered);
        }
        if (x0 + kLanes >= positions) break;
    }
    // The r columns at either side keep their values.
    for (int g = 0; g < G; ++g) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(g) * kFullWidth;
        for (int c = 0; c < r; ++c) {
            scratch[row + c] = source[row + c];
            scratch[row + kFullWidth - 1 - c] = source[row + kFullWidth - 1 - c];
        }
    }
}

// The whole frame in one pass over it. Rows from `firstRow` on are copied to
// the undo frame as they are first read and sorted (the undo copy is then the
// unfiltered source of every later step), rows above it directly; the
// filtered rows go into the image in place and into the scratch frame, so
// that no frame is walked twice. `work` holds the sorted segments of the
// N + G - 1 latest source rows.
template <int N, int G>
void filterImage(const MedianFrames& frames, int firstRow, int powerTenths, std::uint16_t* work) {
    constexpr int r = N / 2;
    constexpr int ring = N + G - 1;
    constexpr std::ptrdiff_t rowSize = static_cast<std::ptrdiff_t>(N) * kFullWidth;
    constexpr std::size_t rowBytes = kFullWidth * sizeof(std::uint16_t);
    static_assert(ring * rowSize <= static_cast<std::ptrdiff_t>(kMedianWorkElements));
    auto at = [](std::uint16_t* frame, int y) { return frame + static_cast<std::ptrdiff_t>(y) * kFullWidth; };
    auto sortedOf = [&](int y) { return work + (y % ring) * rowSize; };
    auto copyRows = [&](std::uint16_t* to, const std::uint16_t* from, int begin, int end) {
        if (end > begin)
            std::memcpy(at(to, begin), from + static_cast<std::ptrdiff_t>(begin) * kFullWidth,
                        static_cast<std::size_t>(end - begin) * rowBytes);
    };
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
            sortSegments<N>(at(frames.image, sortedUpTo), at(frames.undo, sortedUpTo), sortedOf(sortedUpTo));
        const std::uint16_t* segments[ring];
        for (int j = 0; j < ring; ++j) segments[j] = sortedOf(y - r + j);
        filterRows<N, G>(segments, at(frames.undo, y), at(frames.image, y), at(frames.scratch, y), powerTenths);
    }
}

// Output rows worked on together (they share most of their windows), per radius.
constexpr int kGroupRows[3] = {2, 4, 4};

}  // namespace

void medianFilterImage(const MedianFrames& frames, int radius, int firstRow, int powerTenths, std::uint16_t* work) {
    switch (radius) {
        case 1:
            return filterImage<3, kGroupRows[0]>(frames, firstRow, powerTenths, work);
        case 2:
            return filterImage<5, kGroupRows[1]>(frames, firstRow, powerTenths, work);
        default:
            return filterImage<7, kGroupRows[2]>(frames, firstRow, powerTenths, work);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

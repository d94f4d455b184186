// The anti-alias filter's passes for one vector width (compiled once per
// instruction set, see core/simd_kernels.h).

#include "processing/anti_alias_kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/image_model.h"
#include "processing/median_network.h"

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

using ::vesperin::AntiAliasRowTick;
using RowTick = AntiAliasRowTick;
using ::vesperin::kFullWidth;
using ::vesperin::kMedianWorkElements;
namespace median_network = ::vesperin::median_network;

constexpr int W = kFullWidth;
constexpr int kFirst = ::vesperin::kAntiAliasFirst;
constexpr int kLastRow = ::vesperin::kAntiAliasLastRow;
constexpr int kLastColumn = ::vesperin::kAntiAliasLastColumn;

[[gnu::always_inline]] inline int lesser(int a, int b) { return a < b ? a : b; }
inline const std::uint16_t* rowOf(const std::uint16_t* p, int y) { return p + static_cast<std::ptrdiff_t>(y) * W; }
inline std::uint16_t* rowOf(std::uint16_t* p, int y) { return p + static_cast<std::ptrdiff_t>(y) * W; }

// Pass 1 for one row of one plane. The 7 x 7 weights
//   0 1 2 3 2 1 0 / 1 2 3 4 3 2 1 / 2 3 6 9 6 3 2 / 3 4 9 12 9 4 3 / ...
// are q(i) + q(j) + e(i, j) with q = 0 1 2 3 2 1 0 and e the centred 3 x 3
// 2 4 2 / 4 6 4 / 2 4 2, that is twice (1 2 1) x (1 2 1) less twice the
// centre: separable parts, so the sum is a few vertical sums per column and a
// few horizontal sums of those.
void detailRow(const std::uint16_t* plane, int y, std::uint16_t* work) {
    const std::uint16_t* p[7];
    for (int i = 0; i < 7; ++i) p[i] = rowOf(plane, y - 3 + i);
    std::uint32_t a[W], b[W], c[W];
    for (int x = 0; x < W; ++x) {
        const std::uint32_t inner = static_cast<std::uint32_t>(p[2][x]) + p[3][x] + p[4][x];
        c[x] = inner + p[3][x];                                // 1 2 1 down the column
        a[x] = inner + c[x] + p[1][x] + p[5][x];               // q down the column
        b[x] = inner + p[0][x] + p[1][x] + p[5][x] + p[6][x];  // all seven
    }
    const std::uint16_t* centreRow = p[3];
    for (int x = kFirst; x <= kLastColumn; ++x) {
        const std::uint32_t sum = a[x - 3] + a[x - 2] + a[x - 1] + a[x] + a[x + 1] + a[x + 2] + a[x + 3] + b[x - 2] +
                                  2u * b[x - 1] + 3u * b[x] + 2u * b[x + 1] + b[x + 2] +
                                  2u * (c[x - 1] + 2u * c[x] + c[x + 1]) - 2u * centreRow[x];
        const std::uint32_t mean = sum / 156u;  // at most 65,535: no cap needed
        const std::uint32_t v = centreRow[x];
        work[x] = static_cast<std::uint16_t>(mean < v ? v - mean : 0u);
    }
}

// Pass 2: the 5 x 5 median (13th largest of 25). Each source row is sorted in
// runs of five, and the comparator network of the median filter merges the
// runs of four windows stacked one above the other at once. Values are held as
// signed 16-bit numbers with the top bit flipped, which keeps their order.
using V = std::int16_t __attribute__((vector_size(VESPERIN_SIMD_BYTES)));
constexpr int kLanes = VESPERIN_SIMD_BYTES / 2;
constexpr int kGroup = 4;
constexpr int kRing = 5 + kGroup - 1;
constexpr int kPositions = W - 4;  // runs x .. x + 4
static_assert(kRing * 5 * W <= static_cast<int>(kMedianWorkElements));

inline V load(const std::uint16_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(std::uint16_t* p, V v) { std::memcpy(p, &v, sizeof v); }
inline V flip(V v) { return v ^ static_cast<std::int16_t>(-32768); }

template <const auto& Program, std::size_t I, typename Load>
[[gnu::always_inline]] inline void step(V* slot, Load& loadInput) {
    using median_network::OpKind;
    constexpr median_network::Op op = Program.ops[I];
    if constexpr (op.kind == OpKind::Load)
        slot[op.dst] = loadInput(op.a, op.b);
    else if constexpr (op.kind == OpKind::Min)
        slot[op.dst] = slot[op.a] < slot[op.b] ? slot[op.a] : slot[op.b];
    else
        slot[op.dst] = slot[op.a] < slot[op.b] ? slot[op.b] : slot[op.a];
}

template <const auto& Program, std::size_t First, typename Load, std::size_t... I>
[[gnu::always_inline]] inline void runSteps(V* slot, Load& loadInput, std::index_sequence<I...>) {
    (step<Program, First + I>(slot, loadInput), ...);
}

// In runs of at most 200 steps, within clang's fold nesting limit.
template <const auto& Program, std::size_t First = 0, typename Load>
[[gnu::always_inline]] inline void runProgram(V* slot, Load& loadInput) {
    constexpr std::size_t count = std::min<std::size_t>(Program.ops.size() - First, 200);
    runSteps<Program, First>(slot, loadInput, std::make_index_sequence<count>{});
    if constexpr (First + count < Program.ops.size()) runProgram<Program, First + count>(slot, loadInput);
}

// Rank k of the run starting at x goes to sorted[k * W + x] (flipped).
void sortRuns(const std::uint16_t* row, std::uint16_t* sorted) {
    constexpr const auto& program = median_network::kSegment<5>;
    V slot[program.slots];
    for (int x0 = 0;; x0 += kLanes) {
        const int x = lesser(x0, kPositions - kLanes);
        auto in = [&](int, int c) { return flip(load(row + x + c)); };
        runProgram<program>(slot, in);
        for (int k = 0; k < 5; ++k) store(sorted + k * W + x, slot[program.outputs[static_cast<std::size_t>(k)]]);
        if (x0 + kLanes >= kPositions) break;
    }
}

// Medians of rows y .. y + 3 (columns 2..749) into `out` (kGroup rows of W).
void medianRows(const std::uint16_t* const* sorted, std::uint16_t* out) {
    constexpr const auto& program = median_network::kWindow<5, kGroup>;
    V slot[program.slots];
    for (int x0 = 0;; x0 += kLanes) {
        const int x = lesser(x0, kPositions - kLanes);
        auto in = [&](int j, int k) { return load(sorted[j] + k * W + x); };
        runProgram<program>(slot, in);
        for (int g = 0; g < kGroup; ++g)
            store(out + g * W + x + 2, flip(slot[program.outputs[static_cast<std::size_t>(3 * g)]]));
        if (x0 + kLanes >= kPositions) break;
    }
}

void medianPlane(const std::uint16_t* plane, std::uint16_t* target, std::uint16_t* ring, RowTick onRow) {
    constexpr std::ptrdiff_t runRows = 5 * W;
    auto sortedOf = [&](int y) { return ring + (y % kRing) * runRows; };
    std::uint16_t out[kGroup * W];
    int sortedUpTo = kFirst - 2;
    for (int y0 = kFirst; y0 <= kLastRow; y0 += kGroup) {
        // The last group moves up to end at the last row; rows done twice come out the same.
        const int y = lesser(y0, kLastRow + 1 - kGroup);
        for (; sortedUpTo <= y + kGroup + 1; ++sortedUpTo) sortRuns(rowOf(plane, sortedUpTo), sortedOf(sortedUpTo));
        const std::uint16_t* sorted[kRing];
        for (int j = 0; j < kRing; ++j) sorted[j] = sortedOf(y - 2 + j);
        medianRows(sorted, out);
        for (int g = 0; g < kGroup; ++g)
            std::memcpy(rowOf(target, y + g) + kFirst, out + g * W + kFirst,
                        (kLastColumn - kFirst + 1) * sizeof(std::uint16_t));
        for (int g = y0; g < y + kGroup; ++g) onRow.tick(onRow.context);
    }
}

}  // namespace

void antiAliasDetailRow(const std::uint16_t* plane, int y, std::uint16_t* work) { detailRow(plane, y, work); }

void antiAliasMedianPlane(const std::uint16_t* plane, std::uint16_t* target, std::uint16_t* ring,
                          AntiAliasRowTick onRow) {
    medianPlane(plane, target, ring, onRow);
}

void antiAliasCombineRow(const std::uint16_t* const* detail, const std::uint16_t* median, std::uint16_t* out) {
    const std::uint16_t* w0 = detail[0];
    const std::uint16_t* w1 = detail[1];
    const std::uint16_t* w2 = detail[2];
    for (int x = kFirst; x <= kLastColumn; ++x) {
        const std::uint32_t d = (static_cast<std::uint32_t>(w0[x]) + w1[x] + w2[x]) / 3u;
        const std::uint32_t v = median[x] + (d & 255u);
        out[x] = static_cast<std::uint16_t>(v < 65535u ? v : 65535u);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

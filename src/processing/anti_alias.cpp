// The anti-alias filter of the colour planes: the mosaic leaves a fine
// chequer of colour noise. Each plane is replaced by its 5 x 5 median, plus a
// little of the detail that stands above the local mean in all three planes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "processing/colour_synthesis.h"
#include "processing/median_network.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

constexpr int W = kFullWidth;
constexpr int kFirst = 3;  // the 3-pixel border keeps its values
constexpr int kLastRow = 576;
constexpr int kLastColumn = 748;

inline const std::uint16_t* rowOf(const Plane16& p, int y) { return p.data() + static_cast<std::ptrdiff_t>(y) * W; }
inline std::uint16_t* rowOf(Plane16& p, int y) { return p.data() + static_cast<std::ptrdiff_t>(y) * W; }

// Pass 1 for one row of one plane. The 7 x 7 weights
//   0 1 2 3 2 1 0 / 1 2 3 4 3 2 1 / 2 3 6 9 6 3 2 / 3 4 9 12 9 4 3 / ...
// are q(i) + q(j) + e(i, j) with q = 0 1 2 3 2 1 0 and e the centred 3 x 3
// 2 4 2 / 4 6 4 / 2 4 2, that is twice (1 2 1) x (1 2 1) less twice the
// centre: separable parts, so the sum is a few vertical sums per column and a
// few horizontal sums of those.
void localDetailRow(const Plane16& plane, int y, std::uint16_t* work) {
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
using V = std::int16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;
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
        const int x = std::min(x0, kPositions - kLanes);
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
        const int x = std::min(x0, kPositions - kLanes);
        auto in = [&](int j, int k) { return load(sorted[j] + k * W + x); };
        runProgram<program>(slot, in);
        for (int g = 0; g < kGroup; ++g)
            store(out + g * W + x + 2, flip(slot[program.outputs[static_cast<std::size_t>(3 * g)]]));
        if (x0 + kLanes >= kPositions) break;
    }
}

template <typename OnRow>
void medianPlane(const Plane16& plane, Plane16& target, std::uint16_t* ring, OnRow onRow) {
    constexpr std::ptrdiff_t runRows = 5 * W;
    auto sortedOf = [&](int y) { return ring + (y % kRing) * runRows; };
    std::uint16_t out[kGroup * W];
    int sortedUpTo = kFirst - 2;
    for (int y0 = kFirst; y0 <= kLastRow; y0 += kGroup) {
        // The last group moves up to end at the last row; rows done twice come out the same.
        const int y = std::min(y0, kLastRow + 1 - kGroup);
        for (; sortedUpTo <= y + kGroup + 1; ++sortedUpTo) sortRuns(rowOf(plane, sortedUpTo), sortedOf(sortedUpTo));
        const std::uint16_t* sorted[kRing];
        for (int j = 0; j < kRing; ++j) sorted[j] = sortedOf(y - 2 + j);
        medianRows(sorted, out);
        for (int g = 0; g < kGroup; ++g)
            std::memcpy(rowOf(target, y + g) + kFirst, out + g * W + kFirst,
                        (kLastColumn - kFirst + 1) * sizeof(std::uint16_t));
        for (int g = y0; g < y + kGroup; ++g) onRow();
    }
}

}  // namespace

AntiAliasResult antiAlias(CoreWorkspace& ws, Progress& progress) {
    if (!ws.image.colourImage) return AntiAliasResult::NotColour;
    auto& planes = ws.images.colourPlanes;
    progress.begin(kAntiAliasTitle);
    // The progress position: a row counter from 3 on, through passes 1 and 2, divided by 4.
    int counter = kFirst;
    progress.step(counter / 4, 256);
    for (int y = kFirst; y <= kLastRow; ++y) {
        for (std::size_t c = 0; c < 3; ++c) localDetailRow(planes[c], y, rowOf(ws.images.colourWorkPlanes[c], y));
        progress.step(++counter / 4, 256);
    }
    // Pass 2 keeps its sorted runs in the median filter's work area. It works
    // plane by plane, each row of a plane a third of a row of the counter.
    int medianRowsDone = 0;
    auto onRow = [&] { progress.step((counter + ++medianRowsDone / 3) / 4, 256); };
    for (std::size_t c = 0; c < 3; ++c)
        medianPlane(planes[c], ws.images.colourUndoPlanes[c], ws.images.medianWorkBuffer.data(), onRow);
    for (int y = kFirst; y <= kLastRow; ++y) {
        const std::uint16_t* w0 = rowOf(ws.images.colourWorkPlanes[0], y);
        const std::uint16_t* w1 = rowOf(ws.images.colourWorkPlanes[1], y);
        const std::uint16_t* w2 = rowOf(ws.images.colourWorkPlanes[2], y);
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint16_t* median = rowOf(ws.images.colourUndoPlanes[c], y);
            std::uint16_t* out = rowOf(planes[c], y);
            for (int x = kFirst; x <= kLastColumn; ++x) {
                const std::uint32_t d = (static_cast<std::uint32_t>(w0[x]) + w1[x] + w2[x]) / 3u;
                out[x] = static_cast<std::uint16_t>(std::min<std::uint32_t>(median[x] + (d & 255u), 65535u));
            }
        }
    }
    progress.end();
    return AntiAliasResult::Done;
}

}  // namespace vesperin

#include "processing/median.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/display_pipeline.h"
#include "processing/history.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

constexpr int W = kFullWidth;

using Comparator = std::pair<int, int>;  // (lower, upper): min goes to lower, max to upper

// Batcher's odd-even merge sort of n (a power of two) elements, from merge
// stage `firstStage` on (earlier stages only sort blocks that arrive sorted).
std::vector<Comparator> batcher(int n, int firstStage) {
    std::vector<Comparator> out;
    for (int p = 1; p < n; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < n; j += 2 * k)
                for (int i = 0; i < std::min(k, n - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && p >= firstStage) out.emplace_back(i + j, i + j + k);
    return out;
}

// A network on positions turned into one on value registers: positions that
// hold the zero padding need no comparator (0 is below every value), and only
// comparators that decide the wanted outputs are kept.
struct RegisterNetwork {
    std::vector<Comparator> comparators;
    std::vector<int> outputs;  // the register that ends at each wanted position
};

RegisterNetwork specialise(std::vector<int> registerAt, const std::vector<Comparator>& network,
                           const std::vector<int>& wanted) {
    std::vector<Comparator> emitted;
    for (auto [i, j] : network) {
        const int a = registerAt[static_cast<std::size_t>(i)], b = registerAt[static_cast<std::size_t>(j)];
        if (a < 0) continue;  // a zero below: nothing moves
        if (b < 0) {          // a value above a zero: they swap places
            registerAt[static_cast<std::size_t>(j)] = a;
            registerAt[static_cast<std::size_t>(i)] = -1;
            continue;
        }
        emitted.emplace_back(a, b);
    }
    RegisterNetwork net;
    std::vector<bool> needed(registerAt.size() + 64, false);
    for (int w : wanted) {
        net.outputs.push_back(registerAt[static_cast<std::size_t>(w)]);
        needed[static_cast<std::size_t>(registerAt[static_cast<std::size_t>(w)])] = true;
    }
    for (auto it = emitted.rbegin(); it != emitted.rend(); ++it) {
        if (!needed[static_cast<std::size_t>(it->first)] && !needed[static_cast<std::size_t>(it->second)]) continue;
        needed[static_cast<std::size_t>(it->first)] = needed[static_cast<std::size_t>(it->second)] = true;
        net.comparators.push_back(*it);
    }
    std::reverse(net.comparators.begin(), net.comparators.end());
    return net;
}

// The columns of the window are sorted first (each sorted column serves the
// 2r + 1 windows it belongs to), then merged as far as the minimum, the
// median and the maximum need.
struct MedianNetwork {
    int n = 0;
    RegisterNetwork column;  // sorts n values; outputs: the k-th smallest, k = 0..n-1
    RegisterNetwork window;  // registers c * n + k: k-th smallest of column c; outputs min, median, max
};

MedianNetwork makeNetwork(int r) {
    MedianNetwork m;
    m.n = 2 * r + 1;
    const int n = m.n;
    const int block = n <= 4 ? 4 : 8;
    std::vector<int> at(static_cast<std::size_t>(block), -1);
    std::vector<int> sorted;
    for (int k = 0; k < n; ++k) {
        at[static_cast<std::size_t>(block - n + k)] = k;
        sorted.push_back(block - n + k);
    }
    m.column = specialise(at, batcher(block, 1), sorted);

    int size = block;
    while (size < block * n) size <<= 1;
    std::vector<int> windowAt(static_cast<std::size_t>(size), -1);
    for (int c = 0; c < n; ++c)
        for (int k = 0; k < n; ++k) windowAt[static_cast<std::size_t>(c * block + block - n + k)] = c * n + k;
    const int zeros = size - n * n;
    m.window = specialise(windowAt, batcher(size, block), {zeros, zeros + n * n / 2, size - 1});
    return m;
}

const MedianNetwork& networkFor(int radius) {
    static const MedianNetwork nets[3] = {makeNetwork(1), makeNetwork(2), makeNetwork(3)};
    return nets[radius - 1];
}

void compareExchange(std::uint16_t* __restrict a, std::uint16_t* __restrict b, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint16_t lo = std::min(a[x], b[x]);
        const std::uint16_t hi = std::max(a[x], b[x]);
        a[x] = lo;
        b[x] = hi;
    }
}

inline std::uint16_t min3(std::uint16_t a, std::uint16_t b, std::uint16_t c) { return std::min(std::min(a, b), c); }
inline std::uint16_t max3(std::uint16_t a, std::uint16_t b, std::uint16_t c) { return std::max(std::max(a, b), c); }
inline std::uint16_t med3(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The 3 x 3 window needs no network: with each column sorted (lo <= mid <= hi),
// the median is the median of (largest lo, median mid, smallest hi).
void windowStatistics3(const std::uint16_t* lo, const std::uint16_t* mid, const std::uint16_t* hi, int cols,
                       std::uint16_t* __restrict lowest, std::uint16_t* __restrict middle,
                       std::uint16_t* __restrict highest) {
    for (int x = 0; x < cols; ++x) {
        lowest[x] = min3(lo[x], lo[x + 1], lo[x + 2]);
        highest[x] = max3(hi[x], hi[x + 1], hi[x + 2]);
        middle[x] = med3(max3(lo[x], lo[x + 1], lo[x + 2]), med3(mid[x], mid[x + 1], mid[x + 2]),
                         min3(hi[x], hi[x + 1], hi[x + 2]));
    }
}

// The adaptive rule: the median replaces the pixel when they differ by more
// than trunc(range x power / 10), that is when 10 x |median - pixel| > range x power.
void replaceWhereFar(const std::uint16_t* __restrict in, const std::uint16_t* __restrict lowest,
                     const std::uint16_t* __restrict middle, const std::uint16_t* __restrict highest, int cols,
                     int powerTenths, std::uint16_t* __restrict out) {
    for (int x = 0; x < cols; ++x) {
        // The minimum search starts at 65,000.
        const std::int32_t minimum = std::min<std::int32_t>(65000, lowest[x]);
        const std::int32_t range = highest[x] - minimum;
        const std::int32_t diff = middle[x] - in[x];
        const std::int32_t distance = diff < 0 ? -diff : diff;
        out[x] = 10 * distance > range * powerTenths ? middle[x] : in[x];
    }
}

}  // namespace

void adaptiveMedian(Workspace& ws, int r, int powerTenths) {
    takeUndoCopy(ws);
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    const std::uint16_t* src = ws.images.rawFrameBuffer.data();
    std::uint16_t* dst = ws.images.filterScratchBuffer.data();
    const MedianNetwork& net = networkFor(r);
    const int n = net.n;
    // trunc((maximum - minimum) x (power x 0.1)) equals (maximum - minimum) x power / 10
    // in whole numbers: power x 0.1 never falls below power / 10 for power 1..10
    // (checked for every range in the tests), so the rule needs no real numbers.
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    const int cols = W - 2 * r;

    // One row of sorted columns, and the n x n registers of one row of windows.
    std::vector<std::uint16_t> columns(static_cast<std::size_t>(n * W));
    std::vector<std::uint16_t> regs(static_cast<std::size_t>(n * n * W));
    auto column = [&](int k) { return columns.data() + static_cast<std::ptrdiff_t>(k) * W; };
    auto reg = [&](int k) { return regs.data() + static_cast<std::ptrdiff_t>(k) * W; };

    for (int y = firstRow + r; y < kFullHeight - r; ++y) {
        for (int k = 0; k < n; ++k) std::copy_n(src + static_cast<std::ptrdiff_t>(y - r + k) * W, W, column(k));
        for (auto [a, b] : net.column.comparators) compareExchange(column(a), column(b), W);
        const std::uint16_t* lowest = reg(0);
        const std::uint16_t* middle = reg(1);
        const std::uint16_t* highest = reg(2);
        if (r == 1) {
            windowStatistics3(column(net.column.outputs[0]), column(net.column.outputs[1]),
                              column(net.column.outputs[2]), cols, reg(0), reg(1), reg(2));
        } else {
            // Register c * n + k of the window at x: the k-th smallest of column x - r + c.
            for (int c = 0; c < n; ++c)
                for (int k = 0; k < n; ++k)
                    std::copy_n(column(net.column.outputs[static_cast<std::size_t>(k)]) + c, cols, reg(c * n + k));
            for (auto [a, b] : net.window.comparators) compareExchange(reg(a), reg(b), cols);
            lowest = reg(net.window.outputs[0]);
            middle = reg(net.window.outputs[1]);
            highest = reg(net.window.outputs[2]);
        }
        // The scratch row starts as a copy of the image row, so every pixel may be written.
        replaceWhereFar(src + static_cast<std::ptrdiff_t>(y) * W + r, lowest, middle, highest, cols, powerTenths,
                        dst + static_cast<std::ptrdiff_t>(y) * W + r);
    }
    copyFrame(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer);
    char line[40];
    std::snprintf(line, sizeof line, "Median Filter : rad %d ,power %1.1f", r, powerTenths / 10.0);
    appendHistory(ws, line);
}

}  // namespace vesperin

#include "processing/median.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/display_pipeline.h"
#include "processing/history.h"

namespace vesperin {

namespace {

constexpr int W = kFullWidth;
constexpr int kLanes = 16;  // pixels of one row worked on together

// A sorting network reduced to the comparators that decide three outputs: the
// minimum, the median and the maximum of the window. The window is padded
// with zeros at the front up to a power of two.
struct SelectionNetwork {
    int size = 0;       // 16, 32 or 64
    int padding = 0;
    int minIndex = 0, medianIndex = 0, maxIndex = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> comparators;
};

void batcher(std::vector<std::pair<std::uint8_t, std::uint8_t>>& out, int n) {
    for (int p = 1; p < n; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < n; j += 2 * k)
                for (int i = 0; i < std::min(k, n - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                        out.emplace_back(static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k));
}

SelectionNetwork makeNetwork(int windowSize) {
    SelectionNetwork net;
    net.size = windowSize <= 16 ? 16 : windowSize <= 32 ? 32 : 64;
    net.padding = net.size - windowSize;
    net.minIndex = net.padding;
    net.medianIndex = net.padding + windowSize / 2;
    net.maxIndex = net.size - 1;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> all;
    batcher(all, net.size);
    std::vector<bool> needed(static_cast<std::size_t>(net.size), false);
    needed[static_cast<std::size_t>(net.minIndex)] = needed[static_cast<std::size_t>(net.medianIndex)] =
        needed[static_cast<std::size_t>(net.maxIndex)] = true;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> kept;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!needed[it->first] && !needed[it->second]) continue;
        needed[it->first] = needed[it->second] = true;
        kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    net.comparators = std::move(kept);
    return net;
}

const SelectionNetwork& networkFor(int radius) {
    static const SelectionNetwork nets[3] = {makeNetwork(9), makeNetwork(25), makeNetwork(49)};
    return nets[radius - 1];
}

}  // namespace

void adaptiveMedian(Workspace& ws, int r, int powerTenths) {
    takeUndoCopy(ws);
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    const std::uint16_t* src = ws.images.rawFrameBuffer.data();
    std::uint16_t* dst = ws.images.filterScratchBuffer.data();
    const SelectionNetwork& net = networkFor(r);
    const int n = 2 * r + 1;
    const double f = powerTenths * 0.1;
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    const int cols = W - 2 * r;

    alignas(32) std::uint16_t v[64][kLanes];
    for (int i = 0; i < net.padding; ++i) std::fill(v[i], v[i] + kLanes, 0);

    for (int y = firstRow + r; y < kFullHeight - r; ++y) {
        for (int start = 0; start < cols; start += kLanes) {
            // The last group of a row overlaps the one before; the work is
            // the same, since every result reads only the unfiltered image.
            const int x0 = r + std::min(start, cols - kLanes);
            int k = net.padding;
            for (int dy = -r; dy <= r; ++dy) {
                const std::uint16_t* row = src + static_cast<std::ptrdiff_t>(y + dy) * W + x0 - r;
                for (int dx = 0; dx < n; ++dx, ++k)
                    for (int l = 0; l < kLanes; ++l) v[k][l] = row[dx + l];
            }
            for (const auto& [a, b] : net.comparators) {
                std::uint16_t* pa = v[a];
                std::uint16_t* pb = v[b];
                for (int l = 0; l < kLanes; ++l) {
                    const std::uint16_t lo = std::min(pa[l], pb[l]);
                    const std::uint16_t hi = std::max(pa[l], pb[l]);
                    pa[l] = lo;
                    pb[l] = hi;
                }
            }
            const std::uint16_t* in = src + static_cast<std::ptrdiff_t>(y) * W + x0;
            std::uint16_t* out = dst + static_cast<std::ptrdiff_t>(y) * W + x0;
            for (int l = 0; l < kLanes; ++l) {
                // The minimum search starts at 65,000.
                const int minimum = std::min<int>(65000, v[net.minIndex][l]);
                const int maximum = v[net.maxIndex][l];
                const int median = v[net.medianIndex][l];
                const int threshold = static_cast<int>((maximum - minimum) * f);
                const int diff = median - in[l];
                if ((diff < 0 ? -diff : diff) > threshold) out[l] = static_cast<std::uint16_t>(median);
            }
        }
    }
    copyFrame(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer);
    char line[40];
    std::snprintf(line, sizeof line, "Median Filter : rad %d ,power %1.1f", r, powerTenths / 10.0);
    appendHistory(ws, line);
}

}  // namespace vesperin

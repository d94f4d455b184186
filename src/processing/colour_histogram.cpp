/*
 * Counts the colour planes into 128-bin histograms, finds each channel's foot, and scales counts
 * into bar heights for display. balanceColourHistogram takes the undo copy, builds the histograms,
 * and then adds one offset to a single plane, chosen from how far each foot lies below the highest
 * foot.
 */
#include "processing/colour_histogram.h"

#include <algorithm>
#include <cmath>

#include "processing/undo.h"

namespace vesperin {

namespace {
// 7,520 pixels are ten rows of 752.
constexpr std::size_t kFirstCounted = 7520;  // below the label band
constexpr std::uint32_t kFootCount = 4000;
}  // namespace

ChannelHistograms channelHistograms(const CoreWorkspace& ws) {
    ChannelHistograms h;
    for (std::size_t p = 0; p < 3; ++p) {
        const std::uint16_t* plane = ws.images.colourPlanes[p].data();
        ChannelHistogram& bins = h.planes[p];
        // Shifting by 9 divides by 512, giving bins 0..127.
        for (std::size_t i = kFirstCounted; i < kFullPixels; ++i) ++bins[plane[i] >> 9];
    }
    return h;
}

int histogramFoot(const ChannelHistogram& histogram) {
    // Bins 0 and 127 are never candidates, and the count must exceed 4,000 strictly.
    for (int bin = 1; bin <= 126; ++bin)
        if (histogram[static_cast<std::size_t>(bin)] > kFootCount) return bin;
    return 1;
}

std::array<int, kChannelHistogramBins> channelHistogramHeights(const ChannelHistogram& histogram, std::uint32_t tallest,
                                                               int height) {
    std::array<int, kChannelHistogramBins> heights{};
    // Returning here keeps log1p(0) = 0 from becoming a divisor.
    if (tallest == 0) return heights;
    // Example: height 100 and tallest 9,999 give 100 / ln 10,000, so a count of 99 draws ln 100 /
    // ln 10,000 x 100 = 50.
    const double scale = height / std::log1p(static_cast<double>(tallest));
    for (std::size_t b = 0; b < heights.size(); ++b) {
        const std::uint32_t count = std::min(histogram[b], tallest);
        heights[b] = static_cast<int>(std::lround(std::log1p(static_cast<double>(count)) * scale));
    }
    return heights;
}

std::uint32_t tallestBin(const ChannelHistograms& histograms) {
    std::uint32_t tallest = 0;
    for (const ChannelHistogram& h : histograms.planes)
        tallest = std::max(tallest, *std::max_element(h.begin(), h.end()));
    return tallest;
}

HistogramBalanceOutcome balanceColourHistogram(CoreWorkspace& ws) {
    HistogramBalanceOutcome outcome;
    if (!ws.image.colourImage) return outcome;
    takeColourFilterUndoCopy(ws);
    const ChannelHistograms h = channelHistograms(ws);
    const int fR = histogramFoot(h[kRed]), fG = histogramFoot(h[kGreen]), fB = histogramFoot(h[kBlue]);
    const int top = (fR >= fG && fR >= fB) ? fR : (fG >= fR && fG >= fB) ? fG : fB;
    // 0.6 of a bin of 512 per bin of lag, as 3,072 / 10 so that no rounding creeps in.
    auto lift = [top](int foot) { return (top - foot) * 3072 / 10; };
    // Example: top 10 and a foot of 7 give 3 x 3,072 / 10 = 921. The largest possible lag, 125
    // bins, gives 38,400, which fits 16 bits.
    const int dR = lift(fR), dG = lift(fG), dB = lift(fB);
    // Red or green is chosen only when its lift is strictly larger than both others; every other
    // case lifts blue by its own lift.
    if (dG < dR && dR > dB) {
        outcome.channel = kRed;
        outcome.lift = dR;
    } else if (dR < dG && dG > dB) {
        outcome.channel = kGreen;
        outcome.lift = dG;
    } else {
        outcome.channel = kBlue;
        outcome.lift = dB;
    }
    std::uint16_t* plane = ws.images.colourPlanes[static_cast<std::size_t>(outcome.channel)].data();
    const int below = 65535 - outcome.lift;
    const auto d = static_cast<std::uint16_t>(outcome.lift);
    // The lift covers the whole plane, the first ten rows included. Pixels at or above 65,535 -
    // lift stay unchanged, so each sum stays within 16 bits.
    for (std::size_t i = 0; i < kFullPixels; ++i)
        if (plane[i] < below) plane[i] = static_cast<std::uint16_t>(plane[i] + d);
    outcome.result = HistogramBalanceResult::Done;
    return outcome;
}

}  // namespace vesperin

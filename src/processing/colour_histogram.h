#pragma once
// The colour channels' histograms: 128 bins of value / 512 over the image
// below the label band, the foot where each channel's histogram rises, and
// the histogram balance that lifts the channel lagging behind the others.

#include <array>
#include <cstdint>

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr int kChannelHistogramBins = 128;
using ChannelHistogram = std::array<std::uint32_t, kChannelHistogramBins>;

// One histogram per colour plane, in the planes' storage order (kRed, kBlue, kGreen).
struct ChannelHistograms {
    std::array<ChannelHistogram, 3> planes{};
    const ChannelHistogram& operator[](ColourPlane p) const { return planes[static_cast<std::size_t>(p)]; }
};

// Counts pixels 7,520..436,159 of each colour plane (the first ten rows are left out).
ChannelHistograms channelHistograms(const CoreWorkspace& ws);

// The first bin in 1..126 holding more than 4,000 pixels; 1 when none does.
int histogramFoot(const ChannelHistogram& histogram);

// Heights of the bars drawn for a histogram, `height` pixels for the count
// `tallest`: on a logarithmic scale, so that the faint tail of a channel shows
// beside the sky background's peak.
std::array<int, kChannelHistogramBins> channelHistogramHeights(const ChannelHistogram& histogram, std::uint32_t tallest,
                                                               int height);
// The largest count of all three histograms.
std::uint32_t tallestBin(const ChannelHistograms& histograms);

enum class HistogramBalanceResult { Done, NotColour };

struct HistogramBalanceOutcome {
    HistogramBalanceResult result = HistogramBalanceResult::NotColour;
    ColourPlane channel = kBlue;  // the channel that was lifted
    int lift = 0;                 // by how much (0: nothing changed)
};

// Balance Colour Histogram without the display refresh: the colour planes go
// into the colour filter undo planes, then the one channel whose foot lags
// most behind the highest foot is raised by 0.6 of a bin per bin it lags
// (pixels that would reach 65,535 stay). Refuses a grey image.
HistogramBalanceOutcome balanceColourHistogram(CoreWorkspace& ws);

}  // namespace vesperin

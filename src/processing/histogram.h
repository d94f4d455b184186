#pragma once
// The image histogram (256 bins of the high bytes, the first ten rows left
// out, as the display refresh counts them) and how the histogram window and
// the Normal Stretch dialog draw it.

#include <array>
#include <cstdint>
#include <string>

#include "core/core_workspace.h"

namespace vesperin {

using ImageHistogram = std::array<std::uint32_t, 256>;

ImageHistogram imageHistogram(const CoreWorkspace& ws);

inline constexpr int kHistogramBarCap = 210;

struct HistogramBar {
    int x;       // client x of the bar: bin + 8
    int height;  // count / 5, cut at 210
    bool capped;
};

struct HistogramTick {
    int x, bottom;  // from the axis (y = 213) down to `bottom`
};

// The 256 bars, rising from y = 210.
std::array<HistogramBar, 256> histogramBars(const ImageHistogram& histogram);
// The tick marks below the axis at x = 40, 72, ..., 264.
std::array<HistogramTick, 8> histogramTicks();
// "val   count\n" and a line "%03d  %6ld\n" for each of the first 15 cut bars.
std::string histogramListText(const ImageHistogram& histogram);

inline constexpr const char* kHistogramHelpCaption = "HueFormwin - Display Histogram";
extern const char* const kHistogramHelpText;

}  // namespace vesperin

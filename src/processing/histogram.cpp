/*
 * Counts the image's pixels into 256 bins by their high byte, then turns the table into what the
 * histogram window draws: bars scaled down by five and cut at 210, fixed ticks, and a list of cut
 * bins. imageHistogram must run first. histogramBars and histogramListText apply the same count /
 * 5 test, so every listed bin is one drawn capped.
 */
#include "processing/histogram.h"

#include <cstdio>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

const char* const kHistogramHelpText =
    "This shows a histogram of the values in the current main window. The horizontal scale represents values "
    "from black (0) to white (256), whilst the vertical scale shows the number of pixels with a particular value. "
    "The vertical scale goes from 0 to 1000, where there are more than 1000 pixels with the same value the line "
    "is truncated and shown in red.\n\nThe first 15 values where the pixel count exceeds 1000 are also listed next "
    "to the Histogram\n\nShort key - CTL+H";

ImageHistogram imageHistogram(const CoreWorkspace& ws) {
    // Four tables counted side by side, so neighbouring equal pixels do not wait on each other.
    std::array<ImageHistogram, 4> part{};
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    static_assert((kFullPixels - 7520) % 4 == 0, "the counted pixels come in fours");
    // Starts at pixel 7520, so the first ten rows (where a label is burnt) are not counted. The
    // static_assert keeps the steps of four from running past the end.
    for (std::size_t i = 7520; i < kFullPixels; i += 4) {
        ++part[0][raw[i] >> 8];
        ++part[1][raw[i + 1] >> 8];
        ++part[2][raw[i + 2] >> 8];
        ++part[3][raw[i + 3] >> 8];
    }
    ImageHistogram h{};
    for (std::size_t b = 0; b < 256; ++b) h[b] = part[0][b] + part[1][b] + part[2][b] + part[3][b];
    return h;
}

std::array<HistogramBar, 256> histogramBars(const ImageHistogram& histogram) {
    std::array<HistogramBar, 256> bars{};
    for (int bin = 0; bin < 256; ++bin) {
        // Example: 1200 pixels give 240, which is over 210, so the bar is drawn 210 high and
        // flagged as capped. 1000 pixels give 200, which is drawn as it is.
        const std::uint32_t height = histogram[static_cast<std::size_t>(bin)] / 5;
        const bool capped = height > kHistogramBarCap;
        bars[static_cast<std::size_t>(bin)] = {bin + 8, capped ? kHistogramBarCap : static_cast<int>(height), capped};
    }
    return bars;
}

std::array<HistogramTick, 8> histogramTicks() {
    std::array<HistogramTick, 8> ticks{};
    for (int i = 0; i < 8; ++i) {
        const int x = 40 + 32 * i;
        const int bottom = (x == 72 || x == 200) ? 218 : x == 136 ? 220 : 215;
        ticks[static_cast<std::size_t>(i)] = {x, bottom};
    }
    return ticks;
}

std::string histogramListText(const ImageHistogram& histogram) {
    std::string text = "val   count\n";
    int listed = 0;
    for (int bin = 0; bin < 256 && listed < 15; ++bin) {
        // A bin is listed when count / 5 exceeds 210, that is from 1055 pixels on. The printed
        // count is height x 5, so 1057 pixels show as 1055.
        const std::uint32_t height = histogram[static_cast<std::size_t>(bin)] / 5;
        if (height <= kHistogramBarCap) continue;
        char line[32];
        std::snprintf(line, sizeof line, "%03d  %6ld\n", bin, static_cast<long>(height) * 5);
        text += line;
        ++listed;
    }
    return text;
}

}  // namespace vesperin

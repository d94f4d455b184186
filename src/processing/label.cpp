/*
 * Builds the label text, centred with an optional time stamp, and burns it as white glyphs into
 * the cleared top ten rows. It then writes the marker that adaptiveMedian checks so it leaves
 * those rows unfiltered.
 */
#include "processing/label.h"

#include <algorithm>
#include <cstdio>

#include "processing/label_font.h"

namespace vesperin {

std::string labelStamp(const LabelRequest& request, const std::tm& now) {
    if (request.useFitsDate) return " " + request.fitsTime + " UT " + request.fitsDate;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "  %02d:%02d:%02d UT %02d-%02d-%d ", now.tm_hour, now.tm_min, now.tm_sec,
                  now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
    return stamp;
}

std::string labelLine(const LabelRequest& request, const std::tm& now) {
    const int w = request.autoDate ? 24 : 0;
    // Example: 20 characters with auto date give (64 - 20 - 24) / 2 = 10 leading spaces. Text that
    // is too long gives a negative count, which is clamped to none.
    const int n = (64 - static_cast<int>(request.text.size()) - w) / 2;
    std::string line(static_cast<std::size_t>(std::max(0, n)), ' ');
    line += request.text;
    if (request.autoDate) line += labelStamp(request, now);
    return line;
}

void burnLabel(CoreWorkspace& ws, const std::string& line) {
    std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::fill(raw, raw + 10 * kFullWidth, 0);
    const int cells = std::min(static_cast<int>(line.size()), kFullWidth / kGlyphWidth);
    for (int k = 0; k < cells; ++k) {
        const Glyph* glyph = labelGlyph(line[static_cast<std::size_t>(k)]);
        // A character outside the font leaves its cell blank, since the rows were already cleared.
        if (!glyph) continue;
        for (int r = 0; r < kGlyphHeight; ++r)
            for (int b = 0; b < kGlyphWidth; ++b)
                if ((*glyph)[static_cast<std::size_t>(r)] & (0x80 >> b))
                    raw[static_cast<std::size_t>(r * kFullWidth + kGlyphWidth * k + b)] = 65535;
    }
    // The marker is written last, so it overwrites any glyph pixels in the first six positions.
    std::fill(raw, raw + 6, static_cast<std::uint16_t>(kLabelMarkerValue));
}

}  // namespace vesperin

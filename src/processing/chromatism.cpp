#include "processing/chromatism.h"

#include <algorithm>
#include <cstdint>

#include "core/label_marker.h"
#include "processing/undo.h"

namespace vesperin {

namespace {

// Rows `first`..579 of `plane` moved by `h` columns into `work`, then back.
// Only those rows go back, so the label band never takes what the work plane
// held before.
void shiftRows(Plane16& plane, Plane16& work, int first, long long h) {
    if (h == 0) return;
    for (int y = first; y < kFullHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x) {
            const long long sx = x + h;
            const std::size_t from =
                sx >= 0 && sx < kFullWidth ? static_cast<std::size_t>(sx) : static_cast<std::size_t>(x);
            work[row + static_cast<std::size_t>(x)] = plane[row + from];
        }
    }
    const auto begin = static_cast<std::ptrdiff_t>(first) * kFullWidth;
    std::copy(work.begin() + begin, work.begin() + static_cast<std::ptrdiff_t>(kFullPixels), plane.begin() + begin);
}

// Rows `first`..579 take the value `v` rows further down the same column, the
// source staying within rows `first`..579.
void shiftColumns(Plane16& plane, Plane16& work, int first, long long v) {
    if (v == 0) return;
    for (int y = first; y < kFullHeight; ++y) {
        const long long sy = y + v;
        const int from = sy >= first && sy < kFullHeight ? static_cast<int>(sy) : y;
        std::copy_n(plane.begin() + static_cast<std::ptrdiff_t>(from) * kFullWidth, kFullWidth,
                    work.begin() + static_cast<std::ptrdiff_t>(y) * kFullWidth);
    }
    const auto begin = static_cast<std::ptrdiff_t>(first) * kFullWidth;
    std::copy(work.begin() + begin, work.begin() + static_cast<std::ptrdiff_t>(kFullPixels), plane.begin() + begin);
}

}  // namespace

ChromatismResult adjustChromatism(CoreWorkspace& ws, const ChromaticShifts& shifts) {
    if (!ws.image.colourImage) return ChromatismResult::NotColour;
    takeColourFilterUndoCopy(ws);
    const int first = hasLabelMarker(ws) ? 10 : 0;
    auto& planes = ws.images.colourPlanes;
    auto& work = ws.images.colourWorkPlanes;
    shiftRows(planes[kRed], work[kRed], first, shifts.redHorizontal);
    shiftRows(planes[kBlue], work[kBlue], first, shifts.blueHorizontal);
    shiftColumns(planes[kRed], work[kRed], first, shifts.redVertical);
    shiftColumns(planes[kBlue], work[kBlue], first, shifts.blueVertical);
    return ChromatismResult::Done;
}

}  // namespace vesperin

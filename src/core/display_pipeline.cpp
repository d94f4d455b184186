/*
 * Turns the 16-bit raw frame into the 8-bit display buffer and writes it as the grey display
 * bitmap, or as the 128 by 128 focus bitmap in focus mode. refreshDisplayFiles drives the chain.
 * reduceToDisplay fills the display buffer. writeGreyDisplayBitmap then runs scanDisplayRange
 * before applyDisplayStretch, because the stretch reads the minimum that the scan stores in the
 * display state. In focus mode the stretch can also change the exposure setting. backgroundLevel,
 * hasLabelMarker and mirrorImage work on the raw frame directly, and mirrorImage works on the
 * colour planes as well.
 */
#include "core/display_pipeline.h"

#include <algorithm>
#include <cmath>

#include "core/exposure_time.h"
#include "core/messages.h"

namespace vesperin {

namespace {
// Focus frames use only the first 128 x 128 = 16,384 bytes; otherwise the whole 752 x 580 frame is
// processed.
std::size_t usedDisplayBytes(const Workspace& ws) { return ws.image.focusMode ? kFocusPixels : kFullPixels; }
}  // namespace

DisplayStretchTable displayStretchTable(double k) {
    DisplayStretchTable t{};
    for (int n = 0; n < 255; ++n) {
        double b = n / 255.0;
        // Example with k = 25: n = 10 gives b ≈ 0.0392 and 250.0 / 1.941 ≈ 128.8, which is stored
        // as 128. n = 0 stays 0.
        t[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(255.0 * k * b / ((k - 1.0) * b + 1.0));
    }
    return t;
}

GreyLevels gammaTable(int black) {
    GreyLevels g{};
    const double scale = std::pow(255.0, 0.7);
    for (int i = 0; i < 256; ++i) {
        int v = 0;
        // With black level 0, i = 1 gives 1 x 48.4, stored as 48, and i = 255 reaches 255; every i
        // at or below the black level maps to 0.
        if (i > black) v = std::min(255, static_cast<int>(std::pow(static_cast<double>(i - black), 0.3) * scale));
        g[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return g;
}

void reduceToDisplay(Workspace& ws) {
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint8_t* out = ws.images.displayBuffer.data();
    const std::size_t n = usedDisplayBytes(ws);
    // The high byte keeps the top 8 bits, so raw 0x1234 becomes 0x12.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(raw[i] >> 8);
}

void scanDisplayRange(Workspace& ws) {
    const std::uint8_t* d = ws.images.displayBuffer.data();
    const std::size_t n = usedDisplayBytes(ws);
    // Two branch-free passes that the compiler vectorises. The minimum of at
    // least 1 is found as the minimum of v - 1 with 0 wrapping to 255.
    std::uint8_t maximum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t v = d[i];
        // keep is 0xFF for v below 253 and 0 otherwise, so bytes 253 to 255 count as 0 in the
        // maximum.
        const auto keep = static_cast<std::uint8_t>(-static_cast<int>(v < 253));
        maximum = std::max<std::uint8_t>(maximum, v & keep);
    }
    std::uint8_t wrapped = 255;
    for (std::size_t i = 0; i < n; ++i) wrapped = std::min<std::uint8_t>(wrapped, static_cast<std::uint8_t>(d[i] - 1));
    ws.display.displayMaximum = maximum;
    // Example: bytes 0, 5 and 254 give maximum 5 and wrapped minimum 4, so the minimum is 5. An
    // all-zero buffer leaves wrapped at 255, and the minimum stays 255.
    ws.display.displayMinimum = wrapped == 255 ? 255 : static_cast<std::uint8_t>(wrapped + 1);
}

void applyDisplayStretch(Workspace& ws) {
    const double k = ws.image.focusMode ? kFocusStretchStrength : ws.display.displayStretchStrength;
    const DisplayStretchTable t = displayStretchTable(k);
    // One 256-entry map: bytes below 253 are stretched from the minimum, 253 to 255 stay.
    std::array<std::uint8_t, 256> map{};
    const int minimum = ws.display.displayMinimum;
    for (int v = 0; v < 256; ++v)
        map[static_cast<std::size_t>(v)] =
            v < 253 ? t[static_cast<std::size_t>(std::max(0, v - minimum))] : static_cast<std::uint8_t>(v);
    std::uint8_t* d = ws.images.displayBuffer.data();
    const std::size_t n = usedDisplayBytes(ws);
    for (std::size_t i = 0; i < n; ++i) d[i] = map[d[i]];

    if (ws.image.focusMode && ws.display.focusAutoExposure) {
        auto& s = ws.settings;
        std::int64_t ms = exposureMilliseconds(s.exposureUnit, s.exposureCount, /*minutesAllowed=*/false);
        // Example: 50 hundredths is 500 ms. A peak of 20,000 doubles it to 1,000 ms, which is
        // stored as 10 tenths. Minutes are read as seconds here.
        ExposureSetting next = exposureSettingFor(focusAutoExposureMs(ws.display.lastPeakValue, ms));
        s.exposureUnit = next.unit;
        s.exposureCount = static_cast<std::int16_t>(next.count);
    }
}

GreyLevels displayGreyLevels(const Workspace& ws) {
    if (ws.display.autoContrast || ws.display.displayStretch || ws.image.focusMode)
        return gammaTable(ws.display.displayBlackLevel);
    return identityGreyLevels();
}

BitmapResult writeGreyDisplayBitmap(Workspace& ws) {
    if (ws.display.displayStretch || ws.image.focusMode) {
        scanDisplayRange(ws);
        applyDisplayStretch(ws);
    }
    const GreyLevels levels = displayGreyLevels(ws);
    const bool focus = ws.image.focusMode;
    const int side = focus ? kFocusSize : 0;
    // In focus mode the bitmap is 128 by 128 and goes to the focus file; otherwise it is the full
    // 752 by 580 frame.
    return writeGreyBitmap(ws.platform.paths.map(focus ? kFocusBitmapFile : kDisplayBitmapFile),
                           ws.images.displayBuffer.data(), focus ? side : kFullWidth, focus ? side : kFullHeight,
                           levels);
}

BitmapResult refreshDisplayFiles(Workspace& ws) {
    reduceToDisplay(ws);
    // A colour image is written by the colour display; until it exists the grey file stands in.
    BitmapResult result = writeGreyDisplayBitmap(ws);
    // A zero message number means the write succeeded and nothing is shown; the result is returned
    // either way.
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result;
}

int backgroundLevel(const Workspace& ws) {
    // Four partial histograms keep neighbouring equal values from stalling on one counter.
    std::array<std::array<std::uint32_t, 256>, 4> partial{};
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    static_assert((kFullPixels - 7520) % 4 == 0);
    // Counting starts at element 7,520, which is ten rows of 752, so rows 0 to 9 stay out. The
    // static_assert keeps the four-way unroll from running past the frame.
    for (std::size_t i = 7520; i < kFullPixels; i += 4) {
        ++partial[0][raw[i] >> 8];
        ++partial[1][raw[i + 1] >> 8];
        ++partial[2][raw[i + 2] >> 8];
        ++partial[3][raw[i + 3] >> 8];
    }
    std::array<std::uint32_t, 256> histogram{};
    for (std::size_t v = 0; v < 256; ++v) histogram[v] = partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v];
    std::array<int, 3> top{0, 0, 0};
    std::array<bool, 256> taken{};
    for (int k = 0; k < 3; ++k) {
        int best = -1;
        for (int v = 0; v < 256; ++v) {
            // Empty bins are never picked. On equal counts the lower value wins, since only a
            // larger count replaces the best.
            if (taken[static_cast<std::size_t>(v)] || histogram[static_cast<std::size_t>(v)] == 0) continue;
            if (best < 0 || histogram[static_cast<std::size_t>(v)] > histogram[static_cast<std::size_t>(best)])
                best = v;
        }
        if (best < 0) break;  // fewer than three different values: the rest count as 0
        taken[static_cast<std::size_t>(best)] = true;
        top[static_cast<std::size_t>(k)] = best;
    }
    // The result is the integer mean of the three most frequent high bytes: 39, 40 and 41 give 40,
    // and a frame of the single value 50 gives (50 + 0 + 0) / 3 = 16.
    return (top[0] + top[1] + top[2]) / 3;
}

bool hasLabelMarker(const Workspace& ws) {
    // Both values widen to int before adding, so the sum cannot wrap.
    return ws.images.rawFrameBuffer[4] + ws.images.rawFrameBuffer[5] == 34;
}

namespace {
void mirrorRows(Plane16& image, Plane16& scratch, int firstRow) {
    for (int y = firstRow; y < kFullHeight; ++y) {
        const std::uint16_t* src = image.data() + static_cast<std::size_t>(y) * kFullWidth;
        std::uint16_t* dst = scratch.data() + static_cast<std::size_t>(y) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x) dst[kFullWidth - 1 - x] = src[x];
    }
    const auto from = static_cast<std::ptrdiff_t>(firstRow) * kFullWidth;
    // Only rows from firstRow on are written to scratch and copied back, so earlier rows keep
    // their contents in both arrays.
    std::copy(scratch.begin() + from, scratch.begin() + static_cast<std::ptrdiff_t>(kFullPixels), image.begin() + from);
}
}  // namespace

void mirrorImage(Workspace& ws) {
    // With the marker, the first ten rows stay unmirrored.
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    mirrorRows(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer, firstRow);
    if (ws.image.colourImage)
        for (int p = 0; p < 3; ++p)
            mirrorRows(ws.images.colourPlanes[static_cast<std::size_t>(p)],
                       ws.images.colourUndoPlanes[static_cast<std::size_t>(p)], firstRow);
}

}  // namespace vesperin

/*
 * Builds the same 8-bit display image as the display pipeline, but hands the per-byte loops to
 * vector kernels chosen per instruction set. reduceToDisplay, scanDisplayRange and
 * applyDisplayStretch must run in that order, because the scan stores the minimum that the
 * stretch's byte map subtracts. The stretch and gamma tables are built here in scalar code.
 */
#include "core/display_stretch.h"

#include <algorithm>
#include <cmath>

#include "core/display_stretch_kernel.h"
#include "core/exposure_time.h"

namespace vesperin {

namespace {
// In focus mode only the first 16,384 bytes (128 x 128) are reduced, scanned and mapped.
std::size_t usedDisplayBytes(const CoreWorkspace& ws) { return ws.image.focusMode ? kFocusPixels : kFullPixels; }
}  // namespace

DisplayStretchTable displayStretchTable(double k) {
    DisplayStretchTable t{};
    for (int n = 0; n < 255; ++n) {
        double b = n / 255.0;
        t[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(255.0 * k * b / ((k - 1.0) * b + 1.0));
    }
    return t;
}

GreyLevels gammaTable(int black) {
    GreyLevels g{};
    const double scale = std::pow(255.0, 0.7);
    for (int i = 0; i < 256; ++i) {
        int v = 0;
        if (i > black) v = std::min(255, static_cast<int>(std::pow(static_cast<double>(i - black), 0.3) * scale));
        g[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return g;
}

void reduceToDisplay(CoreWorkspace& ws) {
    // Each kernel set is a static constant built once; every reduction calls the function that
    // best() returns.
    static constexpr auto kernels = VESPERIN_SIMD_KERNELS(reduceToHighBytes);
    kernels.best()(ws.images.rawFrameBuffer.data(), ws.images.displayBuffer.data(), usedDisplayBytes(ws));
}

void scanDisplayRange(CoreWorkspace& ws) {
    static constexpr auto kernels = VESPERIN_SIMD_KERNELS(scanDisplayBytes);
    // The kernel's rules match the scalar scan: bytes 253 to 255 count as 0 for the maximum, and 0
    // is skipped for the minimum.
    const DisplayRange range = kernels.best()(ws.images.displayBuffer.data(), usedDisplayBytes(ws));
    ws.display.displayMaximum = range.maximum;
    ws.display.displayMinimum = range.minimum;
}

void applyDisplayStretch(CoreWorkspace& ws) {
    const double k = ws.image.focusMode ? kFocusStretchStrength : ws.display.displayStretchStrength;
    const DisplayStretchTable t = displayStretchTable(k);
    // One 256-entry map: bytes below 253 are stretched from the minimum, 253 to 255 stay.
    std::array<std::uint8_t, 256> map{};
    const int minimum = ws.display.displayMinimum;
    for (int v = 0; v < 256; ++v)
        map[static_cast<std::size_t>(v)] =
            v < 253 ? t[static_cast<std::size_t>(std::max(0, v - minimum))] : static_cast<std::uint8_t>(v);
    static constexpr auto kernels = VESPERIN_SIMD_KERNELS(mapDisplayBytes);
    // The buffer is rewritten in place through the map.
    kernels.best()(ws.images.displayBuffer.data(), usedDisplayBytes(ws), map.data());

    if (ws.image.focusMode && ws.display.focusAutoExposure) {
        auto& s = ws.settings;
        std::int64_t ms = exposureMilliseconds(s.exposureUnit, s.exposureCount, /*minutesAllowed=*/false);
        // For peaks from 32,000 to 64,000 the exposure stays as it is; outside that range it
        // doubles or halves and is re-expressed as a unit and count.
        ExposureSetting next = exposureSettingFor(focusAutoExposureMs(ws.display.lastPeakValue, ms));
        s.exposureUnit = next.unit;
        s.exposureCount = static_cast<std::int16_t>(next.count);
    }
}

GreyLevels displayGreyLevels(const CoreWorkspace& ws) {
    // A focus frame is stretched like a displayed one, but its colour table is
    // the gamma table only when auto contrast or the display stretch asks for it.
    if (ws.display.autoContrast || ws.display.displayStretch) return gammaTable(ws.display.displayBlackLevel);
    return identityGreyLevels();
}

}  // namespace vesperin

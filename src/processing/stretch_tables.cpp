/*
 * Builds each tone curve entry by entry, truncating before the narrowing cast; curves that can
 * pass 32,767 go through capped.
 */
#include "processing/stretch_tables.h"

#include <algorithm>
#include <cmath>

namespace vesperin {

namespace {
// Saturating at 32,767 keeps the cast from wrapping.
std::uint16_t capped(double v) { return static_cast<std::uint16_t>(v > kStretchEntryMax ? kStretchEntryMax : v); }
}  // namespace

void fillNormalStretch(Plane16& t, int black, int white) {
    // Levels are 8-bit and 128 entries make one level, since 256 x 128 = 32,768.
    const double scale = 255.0 / (white - black);
    const int lo = 128 * black, hi = 128 * white;
    std::fill(t.begin(), t.begin() + lo, 0);
    // With black 0 and white 300, hi is 38,400, so the ramp runs to the table end with slope
    // 255/300 and tops out at 27,851, which darkens; no top fill follows.
    const int end = hi < kStretchEntryMax ? hi : kStretchEntries;
    for (int i = lo; i < end; ++i) t[static_cast<std::size_t>(i)] = capped(std::trunc((i - lo) * scale));
    if (hi <= kStretchEntryMax) std::fill(t.begin() + hi, t.begin() + kStretchEntries, kStretchEntryMax);
}

void fillPowerStretch(Plane16& t, double p) {
    // Entry 32,768 would map to itself for any exponent; p = 1 gives the identity.
    const double divisor = std::pow(32768.0, p - 1.0);
    for (int i = 0; i < kStretchEntries; ++i)
        t[static_cast<std::size_t>(i)] = capped(std::trunc(std::pow(static_cast<double>(i), p) / divisor));
}

void fillSineStretch(Plane16& t) {
    for (int i = 0; i < kStretchEntries; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::trunc((std::sin((i - 16384) / 10432.0) + 1.0) * 16383.0));
}

void fillBackgroundRemoval(Plane16& t, int m) {
    // base is 128 (m - 2): m = 10 maps entry 1,024 to 0, and the top entries pass 32,767 and are
    // capped.
    const double scale = 255.0 / (257 - m);
    const int base = 128 * m - 256;
    std::fill(t.begin(), t.begin() + base, 0);
    for (int i = base; i < kStretchEntries; ++i) t[static_cast<std::size_t>(i)] = capped(std::trunc((i - base) * scale));
}

void fillNonLinearStretch(Plane16& t, int k) {
    for (int i = 0; i < kStretchEntries; ++i) {
        // k = 25 maps entry 16,384 (x = 0.5) to trunc(32,768 x 12.5 / 13) = 31,507.
        const double x = i / 32768.0;
        t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::trunc(32768.0 * k * x / (x * (k - 1) + 1.0)));
    }
}

void fillColourStretch(Plane16& t, double k) {
    for (int i = 0; i < 16384; ++i) {
        const double x = i / 16384.0;
        t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::trunc(16384.0 * k * x / (x * (k - 1.0) + 1.0)));
    }
    for (int i = 16384; i < kStretchEntries; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
}

void fillLogStretch(Plane16& t) {
    // The top entry is trunc(3,151 ln 32,768) = 32,761, so no cap is needed.
    for (int i = 0; i < kStretchEntries; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::trunc(3151.0 * std::log(i + 1.0)));
}

void fillAntiLogStretch(Plane16& t) {
    // The top entries pass 32,767 and are capped.
    for (int i = 0; i < kStretchEntries; ++i) t[static_cast<std::size_t>(i)] = capped(std::trunc(std::exp(i / 3151.0) - 1.0));
}

void fillInversion(Plane16& t) {
    for (int i = 0; i < kStretchEntries; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(kStretchEntryMax - i);
}

}  // namespace vesperin

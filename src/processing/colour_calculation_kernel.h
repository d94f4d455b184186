#pragma once
// The inner loops of the colour calculation (used by colour_calculation.cpp
// only). A row is worked in pairs of columns, since the mosaic phase
// alternates from column to column: the odd columns 1, 3, .. 749 share one
// decoding and the even columns 2, 4, .. 750 the other. The source rows are
// split into their even and odd columns, widened to 32 bits, so that every
// loop runs over consecutive elements and vectorises; the weights are
// template constants, so that the divisions become multiplications.
//
// All sums fit 32 bits: a channel input lies within +-52,429, so
// (5,000,000 + input) x 300 stays below 2^31.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "core/image_model.h"
#include "processing/colour_calculation.h"

namespace vesperin::colour_kernel {

inline constexpr int kHalfWidth = kFullWidth / 2;  // 376 even and 376 odd columns
inline constexpr int kPairs = 375;                 // columns 1..750 in pairs

// The four decodings: the form (A or B) and which result feeds red and blue.
enum class Variant { AuRedWBlue, AwRedUBlue, BvRedUBlue, BuRedVBlue };

constexpr Variant variantFor(int column, int row) {
    if (column != row) return column == 0 ? Variant::AuRedWBlue : Variant::AwRedUBlue;
    return column == 0 ? Variant::BvRedUBlue : Variant::BuRedVBlue;
}

constexpr ColourWeights weightsOf(ColourWeightSet set) {
    switch (set) {
        case ColourWeightSet::InfraredDaylight:
            return {70, 33, 60};
        case ColourWeightSet::Daylight:
            return {75, 33, 62};
        default:
            return {70, 28, 60};
    }
}

struct SplitRow {
    alignas(64) std::int32_t even[kHalfWidth];
    alignas(64) std::int32_t odd[kHalfWidth];
};

inline void splitRow(const std::uint16_t* row, SplitRow& out) {
    for (int i = 0; i < kHalfWidth; ++i) {
        std::uint32_t w;
        std::memcpy(&w, row + 2 * i, sizeof w);
        out.even[i] = static_cast<std::int32_t>(w & 0xFFFFu);
        out.odd[i] = static_cast<std::int32_t>(w >> 16);
    }
}

// What one column class reads at index i: the pixel m[i], its left and right
// neighbours lr[i] and lr[i + 1], the pixels two rows above and below,
// up[i] and dn[i], and the diagonals du[i], du[i + 1], dd[i], dd[i + 1].
struct ClassSources {
    const std::int32_t* m;
    const std::int32_t* lr;
    const std::int32_t* up;
    const std::int32_t* dn;
    const std::int32_t* du;
    const std::int32_t* dd;
};

struct RowSources {
    ClassSources odd, even;
    RowSources(const SplitRow& row, const SplitRow& above, const SplitRow& below)
        : odd{row.odd, row.even, above.odd, below.odd, above.even, below.even}, even{row.even + 1,   row.odd,
                                                                                     above.even + 1, below.even + 1,
                                                                                     above.odd,      below.odd} {}
};

struct RowTargets {
    std::uint16_t* lum;
    std::uint16_t* red;
    std::uint16_t* blue;
    std::uint16_t* green;
};

// x x 300 / w with the fraction reduced (same quotient, smaller numbers;
// w = 75 and 60 need no division at all).
template <int Weight>
[[gnu::always_inline]] inline int scaled(int x) {
    constexpr int g = std::gcd(300, Weight);
    return x * (300 / g) / (Weight / g);
}

// The luminance and the three channel values before the common divisor, for
// one pixel; `binnedEven` selects the saturation test of even binned rows.
struct Scaled {
    int lum;
    int red, blue, green;
    bool marked;  // a channel came out negative: the pixel turns white
};

template <Variant V, ColourWeightSet Set>
[[gnu::always_inline]] inline Scaled decode(int m, int l, int r, int upDown, int diagonals, bool binnedEven) {
    // Written without branches, so that the loops around it vectorise.
    const int leftHigh = l > 65000;
    const int fullTest = (m > 65000) | (leftHigh & (r > 65000));
    const int saturated = binnedEven ? m == 65535 : fullTest;
    // trunc(s / 1.7) is exactly 10 s / 17 for whole s >= 0.
    const int doubled = leftHigh & !binnedEven;
    const int s = l + m + doubled * (m - l);
    const int lum = saturated ? 65535 : std::min(s * 10 / 17, 65535);
    const int h = saturated ? 65535 : s >> 1;
    // 1,000 above 50,000, 10,000 above 53,000, 300,000 above 55,000,
    // 2,000,000 above 60,000 and 5,000,000 above 65,000, as steps added up.
    const int offset =
        (h > 50000) * 1000 + (h > 53000) * 9000 + (h > 55000) * 290000 + (h > 60000) * 1700000 + (h > 65000) * 3000000;
    const int E = l + r + upDown;
    const int D = diagonals;
    const int T = m + E + D;
    int redIn, blueIn, greenIn;
    if constexpr (V == Variant::AuRedWBlue || V == Variant::AwRedUBlue) {
        const int Q = D - 2 * m, P = E - m;
        const int u = (7 * Q - 2 * P) / 40, v = (6 * P - Q) / 40, w = (T - 11 * u - 13 * v) / 8;
        redIn = V == Variant::AuRedWBlue ? u : w;
        blueIn = V == Variant::AuRedWBlue ? w : u;
        greenIn = v;
    } else {
        const int Q = 5 * E - 2 * (m + D), P = E - 2 * m;
        const int u = (3 * Q - 11 * P) / 40, v = (7 * P - Q) / 20;
        redIn = V == Variant::BvRedUBlue ? v : u;
        blueIn = V == Variant::BvRedUBlue ? u : v;
        greenIn = (T - 7 * u - 10 * v) / 14;
    }
    constexpr ColourWeights w = weightsOf(Set);
    const int xr = offset + redIn, xb = offset + blueIn, xg = offset + greenIn;
    // x x 300 / w is negative exactly when x is.
    return {lum, scaled<w.red>(xr), scaled<w.blue>(xb), scaled<w.green>(xg), (xr | xb | xg) < 0};
}

// The general rule for one pixel: negatives to 0 (and white), a common
// divisor k = M / 100,000 + 2 for the largest channel M above 100,000, then
// the clamp (odd rows per channel, even rows all three together).
template <Variant V, ColourWeightSet Set>
void fixPixel(const ClassSources& c, int i, const RowTargets& out, int x, bool evenRow, bool binnedEven) {
    const Scaled p = decode<V, Set>(c.m[i], c.lr[i], c.lr[i + 1], c.up[i] + c.dn[i],
                                    c.du[i] + c.du[i + 1] + c.dd[i] + c.dd[i + 1], binnedEven);
    int rgb[3] = {std::max(p.red, 0), std::max(p.blue, 0), std::max(p.green, 0)};
    const int M = std::max({rgb[0], rgb[1], rgb[2]});
    const int k = M > 100000 ? M / 100000 + 2 : 2;
    for (int& v : rgb) v /= k;
    if (!evenRow) {
        for (int& v : rgb) v = std::min(v, 65535);
    } else if (rgb[0] > 65535 || rgb[1] > 65535 || rgb[2] > 65535) {
        rgb[0] = rgb[1] = rgb[2] = 65535;
    }
    if (p.marked) rgb[0] = rgb[1] = rgb[2] = 65535;
    out.red[x] = static_cast<std::uint16_t>(rgb[0]);
    out.blue[x] = static_cast<std::uint16_t>(rgb[1]);
    out.green[x] = static_cast<std::uint16_t>(rgb[2]);
}

}  // namespace vesperin::colour_kernel

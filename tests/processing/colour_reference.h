/*
 * Reference colour pipeline on a 752 x 580 frame. calculate walks rows 0 to 578 through
 * calculateRow, which turns the raw mosaic into luminance and three colour planes, using a Phase
 * that each row hands on to the next. postProcess then works on the same Frame, and antiAlias runs
 * on three planes of its own. Every pass indexes through at(), so each vector must hold at least
 * 752 x 580 values.
 */
#pragma once
// Plain, pixel-by-pixel versions of the colour calculation, its post-processing
// and the anti-alias, written for reading rather than speed. The engine's
// vectorised code must give the same planes bit for bit.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vesperin::testing::reference {

constexpr int W = 752;
constexpr int H = 580;

struct Frame {
    std::vector<std::uint16_t> raw;                 // the mosaic on input, untouched
    std::vector<std::uint16_t> lum;                 // luminance
    std::array<std::vector<std::uint16_t>, 3> rgb;  // red, blue, green
};

inline std::size_t at(int x, int y) { return static_cast<std::size_t>(x + W * y); }

// Row phase and column phase flip as the calculation walks the frame.
struct Phase {
    int column;
    int row;
};

// wR, wB and wG divide each colour after it is scaled by 300, so a weight of 300 leaves the colour
// as calculated.
inline void calculateRow(Frame& f, int y, Phase& phase, bool binned, int wR, int wB, int wG) {
    auto L = [&](int x, int yy) -> std::int64_t { return f.raw[at(x, yy)]; };
    auto& red = f.rgb[0];
    auto& blue = f.rgb[1];
    auto& green = f.rgb[2];
    // Column 751 is filled after the loop; stopping at 750 keeps x + 1 inside the row.
    for (int x = 0; x <= 750; ++x) {
        const std::size_t i = at(x, y);
        // Column 0 and rows 0, 1 and 578 get no colour. Their luminance is the pixel plus its
        // right neighbour over 1.7, so 40,000 + 40,000 gives 47,058.
        if (x == 0 || y < 2 || y > 577) {
            red[i] = green[i] = blue[i] = 0;
            const auto v = static_cast<std::int64_t>((L(x, y) + L(x + 1, y)) / 1.7);
            f.lum[i] = static_cast<std::uint16_t>(v > 65534 ? 65535 : v);
            continue;
        }
        // Binned odd rows are skipped whole, with no column flip, and postProcess later fills them
        // from their neighbours.
        if (binned && y % 2 == 1) continue;
        const std::int64_t m = L(x, y), l = L(x - 1, y), r = L(x + 1, y);
        const bool evenBinned = binned && y % 2 == 0;
        const bool saturated = evenBinned ? m == 65535 : (m > 65000 || (l > 65000 && r > 65000));
        std::int64_t h;
        if (saturated) {
            f.lum[i] = 65535;
            h = 65535;
        } else {
            const std::int64_t s = (l > 65000 && !evenBinned) ? 2 * m : l + m;
            const auto v = static_cast<std::int64_t>(s / 1.7);
            f.lum[i] = static_cast<std::uint16_t>(v > 65534 ? 65535 : v);
            h = static_cast<std::int64_t>(s / 2.0);
        }
        std::int64_t offset = 0;
        // h picks a fixed offset that is added to each colour before scaling; for example, h =
        // 54,000 adds 10,000.
        if (h > 65000)
            offset = 5000000;
        else if (h > 60000)
            offset = 2000000;
        else if (h > 55000)
            offset = 300000;
        else if (h > 53000)
            offset = 10000;
        else if (h > 50000)
            offset = 1000;
        // E sums the neighbours one column across and two rows up and down, D sums the four
        // corners two rows away, and T sums all nine samples.
        const std::int64_t E = l + r + L(x, y - 2) + L(x, y + 2);
        const std::int64_t D = L(x - 1, y - 2) + L(x + 1, y - 2) + L(x - 1, y + 2) + L(x + 1, y + 2);
        const std::int64_t T = m + E + D;
        std::int64_t ri, bi, gi;
        // The form depends on whether the column and row phases differ; within a form, the column
        // phase swaps which colour gets which term.
        if (phase.column != phase.row) {  // form A
            const std::int64_t Q = D - 2 * m, P = E - m;
            const std::int64_t u = (7 * Q - 2 * P) / 40, v = (6 * P - Q) / 40, w = (T - 11 * u - 13 * v) / 8;
            if (phase.column == 0) {
                ri = u, bi = w, gi = v;
            } else {
                ri = w, bi = u, gi = v;
            }
        } else {  // form B
            const std::int64_t Q = 5 * E - 2 * (m + D), P = E - 2 * m;
            const std::int64_t u = (3 * Q - 11 * P) / 40, v = (7 * P - Q) / 20;
            if (phase.column == 0) {
                ri = v, bi = u, gi = (T - 7 * u - 10 * v) / 14;
            } else {
                ri = u, bi = v, gi = (T - 10 * v - 7 * u) / 14;
            }
        }
        std::int64_t R = (offset + ri) * 300 / wR, B = (offset + bi) * 300 / wB, G = (offset + gi) * 300 / wG;
        bool marked = false;
        // A negative colour is clipped to 0 and marks the pixel, which then ends up white.
        for (std::int64_t* c : {&R, &G, &B})
            if (*c < 0) *c = 0, marked = true;
        const std::int64_t M = std::max({R, G, B});
        // k is at least 2 and grows by one per 100,000 of the largest colour: M = 250,000 gives k
        // = 4.
        const std::int64_t k = M > 100000 ? M / 100000 + 2 : 2;
        R /= k, G /= k, B /= k;
        // Odd rows clip each colour alone; even rows turn all three white if any one of them
        // passes 65,535.
        if (y % 2 == 1) {
            for (std::int64_t* c : {&R, &G, &B})
                if (*c > 65535) *c = 65535;
        } else if (R > 65535 || G > 65535 || B > 65535) {
            R = G = B = 65535;
        }
        if (marked) R = G = B = 65535;
        red[i] = static_cast<std::uint16_t>(R);
        green[i] = static_cast<std::uint16_t>(G);
        blue[i] = static_cast<std::uint16_t>(B);
        // The column phase flips once per calculated pixel; the edge branch and skipped rows do
        // not flip it. The row phase flips after each odd row.
        phase.column ^= 1;
    }
    f.lum[at(751, y)] = f.raw[at(751, y)];
    for (auto* p : {&red, &green, &blue}) (*p)[at(0, y)] = (*p)[at(751, y)] = 0;
    if (y % 2 == 1) phase.row ^= 1;
}

// Rows 0..578 of the planes and the luminance; row 579 is left as it was.
inline void calculate(Frame& f, Phase start, bool binned, int wR, int wB, int wG) {
    Phase phase = start;
    for (int y = 0; y <= 578; ++y) calculateRow(f, y, phase, binned, wR, wB, wG);
}

inline void postProcess(Frame& f, int firstRow, bool binned, bool smoothing) {
    const int s = binned ? 2 : 1;
    // Row 579 is not calculated: it starts at 0 rather than whatever the planes held.
    for (int x = 0; x < W; ++x) {
        f.lum[at(x, 579)] = 0;
        for (auto& p : f.rgb) p[at(x, 579)] = 0;
    }
    // Walking right to left, each pixel is averaged with a left neighbour that this pass has not
    // yet rewritten.
    for (int y = 0; y <= 579; ++y)
        for (int x = 751; x >= 1; --x) {
            bool suspect = false;
            for (auto& p : f.rgb) {
                const int v = p[at(x, y)];
                // A value near the top, or one more than twice the value s rows below, marks the
                // pixel for a vertical average instead.
                if (v > 65530) suspect = true;
                if (y + s <= 579 && v > 2 * p[at(x, y + s)]) suspect = true;
            }
            for (auto& p : f.rgb) {
                if (suspect) {
                    if (binned && y > 1 && y < 578)
                        p[at(x, y)] = static_cast<std::uint16_t>((p[at(x, y - s)] + p[at(x, y + s)]) / 2);
                    else if (y >= 1 && y <= 578)
                        p[at(x, y)] = static_cast<std::uint16_t>((p[at(x, y - 1)] + p[at(x, y + 1)]) / 2);
                } else {
                    p[at(x, y)] = static_cast<std::uint16_t>((p[at(x, y)] + p[at(x - 1, y)]) / 2);
                }
            }
        }
    const int pairStep = binned ? 2 : 1;
    // Rows y and y + pairStep form a pair, stepping 2 x pairStep rows each time; a pixel above
    // 50,000 copies itself over a partner above 30,000.
    for (int y = 0; y + pairStep <= 579; y += 2 * pairStep)
        for (int x = 0; x < W; ++x) {
            const std::uint16_t a = f.lum[at(x, y)], b = f.lum[at(x, y + pairStep)];
            if (a > 50000 && b > 30000)
                f.lum[at(x, y + pairStep)] = a;
            else if (b > 50000 && a > 30000)
                f.lum[at(x, y)] = b;
        }
    for (int y = 0; y < H; ++y)
        for (int x = 2; x <= 748; ++x) {
            auto Y = [&](int xx) -> int { return f.lum[at(xx, y)]; };
            // When x and x + 2 are saturated but x + 1 and x - 2 are not, pixel x is lowered by
            // half of x + 1's shortfall: 60,000 at x + 1 gives 65,535 - 2,767 = 62,768.
            if (Y(x) == 65535 && Y(x + 2) == 65535 && Y(x + 1) != 65535 && Y(x - 2) != 65535)
                f.lum[at(x, y)] = static_cast<std::uint16_t>(Y(x) - (65535 - Y(x + 1)) / 2);
        }
    // Odd rows 1 to 577, left empty by a binned calculation, become the average of the rows above
    // and below, luminance included.
    if (binned)
        for (int y = 1; y <= 577; y += 2)
            for (int x = 0; x < W; ++x) {
                for (auto* p : {&f.rgb[0], &f.rgb[1], &f.rgb[2], &f.lum})
                    (*p)[at(x, y)] = static_cast<std::uint16_t>(((*p)[at(x, y - 1)] + (*p)[at(x, y + 1)]) / 2);
            }
    // firstRow 10 turns the first ten rows of colour white; any other value clears row 0 of the
    // colour planes.
    if (firstRow == 10)
        for (auto& p : f.rgb) std::fill(p.begin(), p.begin() + 7520, 65535);
    else
        for (auto& p : f.rgb) std::fill(p.begin(), p.begin() + W, 0);
    // 435,408 is 752 x 579, so the last row of all four planes is cleared.
    for (auto* p : {&f.rgb[0], &f.rgb[1], &f.rgb[2], &f.lum}) std::fill(p->begin() + 435408, p->begin() + 436160, 0);
    if (smoothing) {
        const int k[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
        for (auto& p : f.rgb) {
            // The 3 x 3 kernel, whose weights sum to 16, reads from a copy so that smoothed pixels
            // do not feed into their neighbours.
            const std::vector<std::uint16_t> src = p;
            for (int y = 1; y <= 578; ++y)
                for (int x = 1; x <= 750; ++x) {
                    int sum = 0;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i) sum += k[j + 1][i + 1] * src[at(x + i, y + j)];
                    p[at(x, y)] = static_cast<std::uint16_t>(std::min(sum / 16, 65535));
                }
        }
    }
}

// The three anti-alias passes; work and median are the scratch planes.
inline void antiAlias(std::array<std::vector<std::uint16_t>, 3>& planes) {
    // The 7 x 7 weights sum to 156, so sum / 156 is a weighted mean of the neighbourhood.
    static const int weights[7][7] = {{0, 1, 2, 3, 2, 1, 0},  {1, 2, 3, 4, 3, 2, 1}, {2, 3, 6, 9, 6, 3, 2},
                                      {3, 4, 9, 12, 9, 4, 3}, {2, 3, 6, 9, 6, 3, 2}, {1, 2, 3, 4, 3, 2, 1},
                                      {0, 1, 2, 3, 2, 1, 0}};
    std::array<std::vector<std::uint16_t>, 3> work, median;
    for (int c = 0; c < 3; ++c) {
        work[c].assign(planes[c].size(), 0);
        median[c].assign(planes[c].size(), 0);
        for (int y = 3; y <= 576; ++y)
            for (int x = 3; x <= 748; ++x) {
                long sum = 0;
                for (int j = 0; j < 7; ++j)
                    for (int i = 0; i < 7; ++i) sum += weights[j][i] * planes[c][at(x + i - 3, y + j - 3)];
                long mean = sum / 156;
                if (mean > 65534) mean = 65535;
                const long p = planes[c][at(x, y)];
                // work holds how far the pixel stands above that mean, or 0 if it does not.
                work[c][at(x, y)] = static_cast<std::uint16_t>(mean < p ? p - mean : 0);
            }
    }
    // The median pass still reads the unchanged planes, because only the third pass writes to
    // them.
    for (int c = 0; c < 3; ++c)
        for (int y = 3; y <= 576; ++y)
            for (int x = 3; x <= 748; ++x) {
                std::array<std::uint16_t, 25> window;
                int n = 0;
                for (int j = -2; j <= 2; ++j)
                    for (int i = -2; i <= 2; ++i) window[static_cast<std::size_t>(n++)] = planes[c][at(x + i, y + j)];
                std::sort(window.begin(), window.end(), std::greater<>());
                median[c][at(x, y)] = window[12];  // the 13th largest
            }
    for (int y = 3; y <= 576; ++y)
        for (int x = 3; x <= 748; ++x) {
            // d averages the three excesses, and only its low 8 bits are added: d = 300 adds 44,
            // clipped at 65,535.
            const int d = (work[0][at(x, y)] + work[1][at(x, y)] + work[2][at(x, y)]) / 3;
            for (int c = 0; c < 3; ++c)
                planes[c][at(x, y)] = static_cast<std::uint16_t>(std::min(median[c][at(x, y)] + (d & 255), 65535));
        }
}

}  // namespace vesperin::testing::reference

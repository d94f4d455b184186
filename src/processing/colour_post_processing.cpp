#include "processing/colour_post_processing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

constexpr int W = kFullWidth;
constexpr int kLastRow = kFullHeight - 1;
constexpr std::size_t kRowBytes = W * sizeof(std::uint16_t);

inline std::uint16_t* rowOf(Plane16& p, int y) { return p.data() + static_cast<std::ptrdiff_t>(y) * W; }

// floor((a + b) / 2) without leaving 16 bits.
inline std::uint16_t meanOf(std::uint16_t a, std::uint16_t b) {
    return static_cast<std::uint16_t>((a >> 1) + (b >> 1) + (a & b & 1));
}

// a > 2b, as (a - b, saturated at 0) > b.
inline bool moreThanTwice(std::uint16_t a, std::uint16_t b) {
    const std::uint16_t d = static_cast<std::uint16_t>(a > b ? a - b : 0);
    return d > b;
}

struct RepairRows {
    std::uint16_t* row[3];          // row y, repaired in place
    const std::uint16_t* old[3];    // row y as it was
    const std::uint16_t* below[3];  // the row the brightness test compares with
    const std::uint16_t* meanA[3];  // a suspect pixel takes the mean of these two
    const std::uint16_t* meanB[3];
};

// Columns 751 down to 1 of one row: every new value depends on the old row
// only (the left neighbour is still unrepaired when a pixel is done), so the
// columns can be worked in any order.
void repairRow(const RepairRows& r) {
    const std::uint16_t *o0 = r.old[0], *o1 = r.old[1], *o2 = r.old[2];
    const std::uint16_t *b0 = r.below[0], *b1 = r.below[1], *b2 = r.below[2];
    const std::uint16_t *a0 = r.meanA[0], *a1 = r.meanA[1], *a2 = r.meanA[2];
    const std::uint16_t *c0 = r.meanB[0], *c1 = r.meanB[1], *c2 = r.meanB[2];
    std::uint16_t *w0 = r.row[0], *w1 = r.row[1], *w2 = r.row[2];
    for (int x = 1; x < W; ++x) {
        const bool suspect = (o0[x] > 65530) | (o1[x] > 65530) | (o2[x] > 65530) | moreThanTwice(o0[x], b0[x]) |
                             moreThanTwice(o1[x], b1[x]) | moreThanTwice(o2[x], b2[x]);
        w0[x] = suspect ? meanOf(a0[x], c0[x]) : meanOf(o0[x], o0[x - 1]);
        w1[x] = suspect ? meanOf(a1[x], c1[x]) : meanOf(o1[x], o1[x - 1]);
        w2[x] = suspect ? meanOf(a2[x], c2[x]) : meanOf(o2[x], o2[x - 1]);
    }
}

void repairSuspectPixels(std::array<Plane16, 3>& planes, bool binned) {
    const int s = binned ? 2 : 1;
    std::uint16_t old[3][W];
    // Below the last rows there is nothing to compare with: a row of 65,535
    // never has a pixel above twice it.
    std::uint16_t none[W];
    std::fill(none, none + W, 65535);
    for (int y = 0; y <= kLastRow; ++y) {
        RepairRows r;
        for (std::size_t c = 0; c < 3; ++c) {
            r.row[c] = rowOf(planes[c], y);
            std::memcpy(old[c], r.row[c], kRowBytes);
            r.old[c] = old[c];
            r.below[c] = y + s <= kLastRow ? rowOf(planes[c], y + s) : none;
            // The rows above are repaired already, those below not yet.
            if (binned && y > 1 && y < 578) {
                r.meanA[c] = rowOf(planes[c], y - s);
                r.meanB[c] = rowOf(planes[c], y + s);
            } else if (y >= 1 && y <= 578) {
                r.meanA[c] = rowOf(planes[c], y - 1);
                r.meanB[c] = rowOf(planes[c], y + 1);
            } else {
                r.meanA[c] = r.meanB[c] = old[c];  // rows 0 and 579 keep a suspect pixel
            }
        }
        repairRow(r);
    }
}

// A bright luminance pixel lends its value to a fairly bright partner in the
// other row of its pair.
void spreadHighlights(Plane16& lum, bool binned) {
    const int d = binned ? 2 : 1;
    for (int y = 0; y + d <= kLastRow; y += 2 * d) {
        std::uint16_t* a = rowOf(lum, y);
        std::uint16_t* b = rowOf(lum, y + d);
        for (int x = 0; x < W; ++x) {
            const std::uint16_t av = a[x], bv = b[x];
            const bool up = av > 50000 && bv > 30000;
            const bool down = !up && bv > 50000 && av > 30000;
            b[x] = up ? av : bv;
            a[x] = down ? bv : av;
        }
    }
}

// A white pixel with a white pixel two to its right, a grey right neighbour
// and a non-white pixel two to its left steps down by half the grey's distance
// to white. Each change can enable the next one two columns on, so a row is
// walked in order, but only rows with a white pixel at all.
void softenWhiteRuns(Plane16& lum) {
    for (int y = 0; y <= kLastRow; ++y) {
        std::uint16_t* Y = rowOf(lum, y);
        bool white = false;
        for (int x = 2; x <= 750; ++x) white |= Y[x] == 65535;
        if (!white) continue;
        for (int x = 2; x <= 748; ++x)
            if (Y[x] == 65535 && Y[x + 2] == 65535 && Y[x + 1] != 65535 && Y[x - 2] != 65535)
                Y[x] = static_cast<std::uint16_t>(Y[x] - (65535 - Y[x + 1]) / 2);
    }
}

void restoreBinnedRows(Plane16& p) {
    for (int y = 1; y <= 577; y += 2) {
        const std::uint16_t* a = rowOf(p, y - 1);
        const std::uint16_t* b = rowOf(p, y + 1);
        std::uint16_t* out = rowOf(p, y);
        for (int x = 0; x < W; ++x) out[x] = meanOf(a[x], b[x]);
    }
}

}  // namespace

void lowPassColourPlane(Plane16& plane, Plane16& scratch) {
    // The weighted sum of 16 values needs 21 bits; split each value into its
    // upper 12 and lower 4 bits: sum / 16 = (sum of upper parts) + (sum of
    // lower parts) / 16, and both sums fit 16 bits.
    std::uint16_t hi[W], lo[W];
    for (int y = 1; y <= 578; ++y) {
        const std::uint16_t* a = rowOf(plane, y - 1);
        const std::uint16_t* b = rowOf(plane, y);
        const std::uint16_t* c = rowOf(plane, y + 1);
        for (int x = 0; x < W; ++x) {
            hi[x] = static_cast<std::uint16_t>((a[x] >> 4) + 2 * (b[x] >> 4) + (c[x] >> 4));
            lo[x] = static_cast<std::uint16_t>((a[x] & 15) + 2 * (b[x] & 15) + (c[x] & 15));
        }
        std::uint16_t* out = rowOf(scratch, y);
        for (int x = 1; x <= 750; ++x) {
            const std::uint16_t h = static_cast<std::uint16_t>(hi[x - 1] + 2 * hi[x] + hi[x + 1]);
            const std::uint16_t l = static_cast<std::uint16_t>(lo[x - 1] + 2 * lo[x] + lo[x + 1]);
            out[x] = static_cast<std::uint16_t>(h + (l >> 4));
        }
    }
    for (int y = 1; y <= 578; ++y) std::memcpy(rowOf(plane, y) + 1, rowOf(scratch, y) + 1, 750 * sizeof(std::uint16_t));
}

void colourPostProcessing(CoreWorkspace& ws, int firstRow, bool colourSmoothing) {
    auto& planes = ws.images.colourPlanes;
    Plane16& lum = ws.images.filterScratchBuffer;
    const bool binned = ws.image.binnedFrame;
    for (Plane16* p : {&planes[0], &planes[1], &planes[2], &lum}) std::memset(rowOf(*p, kLastRow), 0, kRowBytes);

    repairSuspectPixels(planes, binned);
    spreadHighlights(lum, binned);
    softenWhiteRuns(lum);
    if (binned)
        for (Plane16* p : {&planes[0], &planes[1], &planes[2], &lum}) restoreBinnedRows(*p);
    for (Plane16& p : planes) {
        if (firstRow == 10)
            std::fill(p.begin(), p.begin() + 7520, 65535);  // the label band shows white
        else
            std::fill(p.begin(), p.begin() + W, 0);
    }
    // Row 579 was set to 0 at the start and no step above writes it.
    if (colourSmoothing)
        for (std::size_t c = 0; c < 3; ++c) lowPassColourPlane(planes[c], ws.images.colourUndoPlanes[c]);
}

}  // namespace vesperin

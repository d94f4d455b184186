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

// Rows are worked on vectors of eight 16-bit values; comparisons give lane
// masks (all ones or zero), so nothing branches.
using U = std::uint16_t __attribute__((vector_size(16)));
using M = std::int16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

inline U load(const std::uint16_t* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(std::uint16_t* p, U v) { std::memcpy(p, &v, sizeof v); }
inline U choose(M mask, U yes, U no) { return (yes & U(mask)) | (no & ~U(mask)); }

// floor((a + b) / 2) without leaving 16 bits.
inline U meanOf(U a, U b) { return (a >> 1) + (b >> 1) + (a & b & 1); }

// a > 2b, as (a - b, saturated at 0) > b.
inline M moreThanTwice(U a, U b) { return ((a - b) & U(a > b)) > b; }

// Runs f(x) for x = first, first + 8, .. so that the last vector ends at
// `last`; the last one overlaps the one before, which must be harmless.
template <typename F>
inline void forVectors(int first, int last, F f) {
    for (int x0 = first;; x0 += kLanes) {
        const int x = std::min(x0, last + 1 - kLanes);
        f(x);
        if (x0 + kLanes > last) break;
    }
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
    forVectors(1, W - 1, [&](int x) {
        M suspect = M{};
        U old[3];
        for (int c = 0; c < 3; ++c) {
            old[c] = load(r.old[c] + x);
            suspect |= (old[c] > 65530) | moreThanTwice(old[c], load(r.below[c] + x));
        }
        for (int c = 0; c < 3; ++c)
            store(r.row[c] + x, choose(suspect, meanOf(load(r.meanA[c] + x), load(r.meanB[c] + x)),
                                       meanOf(old[c], load(r.old[c] + x - 1))));
    });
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
        forVectors(0, W - 1, [&](int x) {
            const U av = load(a + x), bv = load(b + x);
            const M up = (av > 50000) & (bv > 30000);
            const M down = ~up & (bv > 50000) & (av > 30000);
            store(b + x, choose(up, av, bv));
            store(a + x, choose(down, bv, av));
        });
    }
}

// A white pixel with a white pixel two to its right, a grey right neighbour
// and a non-white pixel two to its left steps down by half the grey's distance
// to white. Each change can enable the next one two columns on, so a row is
// walked in order, but only rows with a white pixel at all.
void softenWhiteRuns(Plane16& lum) {
    for (int y = 0; y <= kLastRow; ++y) {
        std::uint16_t* Y = rowOf(lum, y);
        M white = M{};
        forVectors(2, 750, [&](int x) { white |= load(Y + x) == 65535; });
        std::uint64_t any[2];
        std::memcpy(any, &white, sizeof any);
        if ((any[0] | any[1]) == 0) continue;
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
        forVectors(0, W - 1, [&](int x) { store(out + x, meanOf(load(a + x), load(b + x))); });
    }
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The loops below vectorise on their own; on AVX2 processors twice as wide.
__attribute__((target_clones("avx2", "default")))
#endif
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

/*
 * Tames colour overload in place, working on the luminance (the raw frame) and the three colour
 * planes together. smoothRuns walks each row left to right. At a bright pixel where a colour tops
 * 60000 or the luminance is white, it takes a mean colour from its neighbours and eases the
 * luminance. brightenAroundSaturation then spreads each white luminance pixel into its colour
 * neighbours. Three convolutions per plane follow.
 */
#include "processing/colour_overload.h"

#include "processing/convolution.h"
#include "processing/history.h"
#include "processing/undo.h"

namespace vesperin {

namespace {
constexpr int W = kFullWidth;

// Row-major views of the luminance and colour planes, all indexed through at().
struct Planes {
    std::uint16_t* l;
    std::uint16_t* c[3];
    // Pixel (5, 1) is element 5 + W.
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(x + W * y); }
};

bool anySaturated(const Planes& p, std::size_t i) {
    return p.c[0][i] == 65535 || p.c[1][i] == 65535 || p.c[2][i] == 65535;
}

void smoothRuns(const Planes& p) {
    // k counts the overloaded run: it rises by one per pixel up to 5, falls by the number of
    // usable right neighbours, and resets only at a bright pixel without overload, not at a new
    // row.
    int k = 0;
    for (int y = 1; y < kFullHeight; ++y)
        for (int x = 5; x <= 746; ++x) {
            const std::size_t i = p.at(x, y);
            int lum = p.l[i];
            if (lum <= 35000) continue;
            if (p.c[0][i] <= 60000 && p.c[1][i] <= 60000 && p.c[2][i] <= 60000 && lum != 65535) {
                k = 0;
                continue;
            }
            int average[3];
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                // The five left pixels were already rewritten in this pass, so the mean colour
                // carries along a run.
                for (int d = 1; d <= 5; ++d) sum += p.c[c][i - static_cast<std::size_t>(d)];
                average[c] = sum / 5;
            }
            if (k < 5) ++k;
            int m = 0, right[3] = {0, 0, 0};
            for (int d = 1; d <= 5; ++d) {
                const std::size_t j = i + static_cast<std::size_t>(d);
                // Right neighbours with any channel at 65535 stay out of the mean; with none
                // usable, the left mean stands alone.
                if (anySaturated(p, j)) continue;
                ++m;
                for (int c = 0; c < 3; ++c) right[c] += p.c[c][j];
            }
            if (m > 0)
                for (int c = 0; c < 3; ++c) average[c] = (average[c] + right[c] / m) / 2;
            k -= m;
            // Example: k = 5 with no usable right neighbour gives a limit of 64535, so a luminance
            // of 60000 gains 1000.
            const int limit = 65535 - 200 * k;
            const int next = p.l[i + 1];
            // A step across 65000 is halved: 60000 beside 65535 becomes 60000 + 16605 / 6 = 62767.
            if (next > 65000 && lum < 65000)
                lum += static_cast<std::uint16_t>(3 * (next - lum)) / 6;
            else if (lum > 65000 && next < 65000)
                lum -= static_cast<std::uint16_t>(3 * (lum - next)) / 6;
            else if (limit > lum) {
                if (k > 0) lum += 200 * k;
            } else
                lum = 65535;
            p.l[i] = static_cast<std::uint16_t>(lum);
            for (int c = 0; c < 3; ++c) p.c[c][i] = static_cast<std::uint16_t>(average[c]);
        }
}

void brightenAroundSaturation(const Planes& p) {
    for (int y = 1; y < kFullHeight; ++y)
        for (int x = 5; x <= 746; ++x) {
            const std::size_t i = p.at(x, y);
            if (p.l[i] != 65535) continue;
            for (int c = 0; c < 3; ++c) {
                std::uint16_t* v = p.c[c];
                // Neighbours one step away move halfway to white (40000 becomes 52767), those two
                // away copy them.
                v[i - 1] = static_cast<std::uint16_t>(v[i - 1] + (65535 - v[i - 1]) / 2);
                v[i + 1] = static_cast<std::uint16_t>(v[i + 1] + (65535 - v[i + 1]) / 2);
                v[i - 2] = v[i - 1];
                v[i + 2] = v[i + 1];
                v[i] = 65535;
            }
        }
}
}  // namespace

void colourOverloadSmoothing(CoreWorkspace& ws) {
    auto& im = ws.images;
    takeUndoCopy(ws);
    takeColourFilterUndoCopy(ws);
    for (std::size_t c = 0; c < 3; ++c) copyFrame(im.colourPlanes[c], im.colourUndoPlanes[c]);
    Planes p{im.rawFrameBuffer.data(), {im.colourPlanes[0].data(), im.colourPlanes[1].data(), im.colourPlanes[2].data()}};
    // This must run after smoothRuns, which may have just set the luminance to 65535.
    smoothRuns(p);
    brightenAroundSaturation(p);
    for (std::size_t c = 0; c < 3; ++c) {
        convolvePlane(im.colourPlanes[c], im.colourWorkPlanes[c], 2, 1, 80);
        convolvePlane(im.colourPlanes[c], im.colourWorkPlanes[c], 1, 0, 16);
        convolvePlane(im.colourPlanes[c], im.colourWorkPlanes[c], 1, 0, 16);
    }
    appendHistory(ws, "Colour Overload Filter");
    ws.image.colourUndoValid = true;
}

}  // namespace vesperin

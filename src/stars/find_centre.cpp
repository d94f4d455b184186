/*
 * Finds a star's centroid in a square around a chosen point, on the main camera's frame or the
 * guider's. Each path checks that the square lies inside the frame and copies it. It takes a
 * background from its histogram mode, subtracts and rescales, then stores the excess-over-mean
 * weighted centre in the head's slot of CentroidState. Only the main path can also refuse for
 * overexposure or an empty square.
 */
#include "stars/find_centre.h"

#include <array>
#include <cmath>

namespace vesperin {

namespace {

constexpr int kMaxSide = 31;  // the square is at most 31 x 31 (radius 15)

void box(CoreWorkspace& ws, const char* caption, const char* text) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    ws.platform.messenger.show(request);
}

struct Square {
    int x0, y0, n;
    std::array<std::uint16_t, kMaxSide * kMaxSide> pixels;
    int maximum = 0;
    int modeBin = 0;
};

// Copies the square, counts it in 4,096 bins of value / 16 and finds the mode (lowest bin on ties).
void measureSquare(const FrameView& frame, Square& s) {
    // Bins are 16 values wide, so every 16-bit pixel falls in one of the 4,096. A square of at
    // most 961 pixels cannot overflow a bin's count.
    std::array<std::uint16_t, 4096> bins{};
    int k = 0;
    for (int row = s.y0; row < s.y0 + s.n; ++row)
        for (int col = s.x0; col < s.x0 + s.n; ++col, ++k) {
            const std::uint16_t p = frame.data[static_cast<std::size_t>(col) + static_cast<std::size_t>(frame.width) * row];
            ++bins[p / 16];
            s.pixels[static_cast<std::size_t>(k)] = p;
            if (p > s.maximum) s.maximum = p;
        }
    int best = 0;
    for (int b = 1; b < 4096; ++b)
        if (bins[static_cast<std::size_t>(b)] > bins[static_cast<std::size_t>(best)]) best = b;
    s.modeBin = best;
}

// Mean, then sums of the excess over the mean weighted by column and row; all sums start at 1.
void weightedCentre(const Square& s, double& cx, double& cy) {
    const int count = s.n * s.n;
    std::int64_t s0 = 0;
    for (int k = 0; k < count; ++k) s0 += s.pixels[static_cast<std::size_t>(k)];
    const std::int64_t mean = s0 / count;
    std::int64_t t = 1, tx = 1, ty = 1;
    for (int i = 0; i < s.n; ++i)
        for (int j = 0; j < s.n; ++j) {
            const std::int64_t d = s.pixels[static_cast<std::size_t>(i * s.n + j)] - mean;
            if (d > 0) {
                t += d;
                tx += d * j;
                ty += d * i;
            }
        }
    cx = static_cast<double>(tx) / static_cast<double>(t);
    cy = static_cast<double>(ty) / static_cast<double>(t);
}

StarCentre fractionalCentre(const Square& s, double cx, double cy) {
    const int X = static_cast<int>(cx), Y = static_cast<int>(cy);
    // Tenths are the first decimal of each fraction: cx = 3.47 gives X = 3 and 34 - 30 = 4, so
    // column x0 + 3 with 4 tenths. cx is never negative, since no weight is.
    return {s.x0 + X, s.y0 + Y, static_cast<int>(cx * 10) - 10 * X, static_cast<int>(cy * 10) - 10 * Y};
}

bool squareInside(int x, int y, int r, int width, int height) {
    // r is limited to 15 so the side fits kMaxSide. For example, x = 10 and r = 5 on a 128-wide
    // frame covers columns 5 to 15.
    return r >= 0 && r <= 15 && x - r >= 0 && y - r >= 0 && x + r + 1 <= width && y + r + 1 <= height;
}

}  // namespace

CentreResult mainFindCentre(CoreWorkspace& ws, CentroidState& state, int x, int y, const std::uint16_t* frame, int r) {
    const bool small = state.guidingFrameActive || ws.image.focusMode;
    const FrameView view{frame, small ? kFocusSize : ws.geometry.width, small ? kFocusSize : ws.geometry.height};
    return mainFindCentreIn(ws, state, x, y, view, r);
}

CentreResult mainFindCentreIn(CoreWorkspace& ws, CentroidState& state, int x, int y, FrameView frame, int r,
                              bool fractionalAsked) {
    if (!squareInside(x, y, r, frame.width, frame.height)) {
        box(ws, kMainCentreCaption, kOutsideImageText);
        return CentreResult::OutsideImage;
    }
    Square s{x - r, y - r, 2 * r + 1, {}};
    measureSquare(frame, s);
    // Background from the mode bin: bin 100 gives 1,632 (factor 16.32). From bin 4015 up, the
    // factor is 16.
    const int background = static_cast<int>(s.modeBin < 4015 ? s.modeBin * 16.32 : s.modeBin * 16.0);
    // No pixel above the background: a peak over 65,000 is reported as overexposed. Otherwise
    // nothing is found, silently in focus mode, and the stored centre stays as it was.
    if (s.maximum <= background) {
        if (s.maximum > 65000) {
            box(ws, kMainCentreCaption, kOverexposedText);
            return CentreResult::Overexposed;
        }
        if (!ws.image.focusMode) box(ws, kMainCentreCaption, kNothingFoundText);
        return CentreResult::NothingFound;
    }
    // Stretches the star to the full range: peak 3,000 over background 1,632 gives 65535 / 1368 =
    // 47, and that peak becomes 1,368 * 47 = 64,296.
    const int scale = 65535 / (s.maximum - background);
    const int count = s.n * s.n;
    for (int k = 0; k < count; ++k) {
        const int p = s.pixels[static_cast<std::size_t>(k)];
        // The product is kept to 16 bits, as the stored copy is.
        s.pixels[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>((p > background ? p - background : 0) * scale);
    }
    double cx = 0, cy = 0;
    weightedCentre(s, cx, cy);
    // ignoreDrift forces whole pixels in every mode. Rounding adds 0.5, so cx = 3.6 becomes column
    // x0 + 4.
    const bool fractional =
        !ws.settings.ignoreDrift && (ws.image.focusMode || state.guidingFrameActive || fractionalAsked);
    if (fractional)
        state.mainCentre = fractionalCentre(s, cx, cy);
    else
        state.mainCentre = {s.x0 + static_cast<int>(cx + 0.5), s.y0 + static_cast<int>(cy + 0.5), 0, 0};
    return CentreResult::Measured;
}

CentreResult guiderFindCentre(CoreWorkspace& ws, CentroidState& state, int x, int y, const std::uint16_t* frame, int r) {
    const FrameView view{frame, kGuiderWidth, kGuiderHeight};
    if (!squareInside(x, y, r, view.width, view.height)) {
        box(ws, kGuiderCentreCaption, kOutsideImageText);
        return CentreResult::OutsideImage;
    }
    // The guider frame is measured as it is: no neighbourhood pass rewrites it first.
    Square s{x - r, y - r, 2 * r + 1, {}};
    measureSquare(view, s);
    const int background = static_cast<int>(s.modeBin * 16.64);
    const bool faint = s.maximum < 17000;
    const int count = s.n * s.n;
    for (int k = 0; k < count; ++k) {
        const int p = s.pixels[static_cast<std::size_t>(k)];
        int v = p > background ? p - background : 0;
        // A faint guider star (peak below 17,000) is multiplied by 4. Excesses of 0x4000 and more
        // go straight to 65535, since 0x4000 * 4 is 65,536 and would not fit in 16 bits.
        if (faint) v = v >= 0x4000 ? 65535 : v * 4;
        s.pixels[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(v);
    }
    double cx = 0, cy = 0;
    weightedCentre(s, cx, cy);
    state.guiderCentre = fractionalCentre(s, cx, cy);
    return CentreResult::Measured;
}

CentreResult findCentreOn(CameraHead head, CoreWorkspace& ws, CentroidState& state, int x, int y, FrameView frame,
                          int r, bool fractional) {
    // The guider path always takes the 500 x 290 geometry and tenths, so the view's size and
    // `fractional` matter only for the main head.
    if (head == CameraHead::Guider) return guiderFindCentre(ws, state, x, y, frame.data, r);
    return mainFindCentreIn(ws, state, x, y, frame, r, fractional);
}

const StarCentre& centreOf(const CentroidState& state, CameraHead head) {
    return head == CameraHead::Guider ? state.guiderCentre : state.mainCentre;
}

}  // namespace vesperin

/*
 * Turns the star field into per-pixel electron rates for one camera. render first adds a flat sky
 * background for each filter phase. Then, for each star, it picks one repeating copy of the field
 * near the view and works out how far its blurred profile reaches. It spreads that star's light
 * over a clipped box at every pointing sample, using project for position and pixelWeights for the
 * blur. All results are added into the caller's buffer, which is not cleared here.
 */
#include "sim/sky_renderer.h"

#include <algorithm>
#include <cmath>

namespace vesperin::sim {

FilterPattern monoPattern(float gain) {
    FilterPattern p;
    p.response.fill({gain, gain, gain});
    return p;
}

Vec2 SkyRenderer::project(const SkyView& v, Vec2 sky, Vec2 pointing) {
    // Rotates the offset from skyCentre by angleDeg, scales it and moves it to the view's centre
    // pixel. At 90 degrees and scale 1, an offset of (10, 0) lands 10 pixels below the centre.
    double a = v.angleDeg * 3.14159265358979323846 / 180.0;
    double dx = sky.x + pointing.x - v.skyCentre.x;
    double dy = sky.y + pointing.y - v.skyCentre.y;
    return {v.centreX + v.scale * (std::cos(a) * dx - std::sin(a) * dy),
            v.centreY + v.scale * (std::sin(a) * dx + std::cos(a) * dy)};
}

Vec2 SkyRenderer::nearestCopy(const SkyView& v, Vec2 sky, Vec2 pointing, Vec2 period) {
    // Shifts by whole periods so the offset from skyCentre ends within half a period. Period 1400,
    // sky.x 600 and pointing.x 1000 give an offset of 1600; round(1600 / 1400) = 1, and 600 - 1400
    // = -800, now 200 from the centre. A period of 0 leaves the value unchanged.
    auto wrap = [](double value, double offset, double p) {
        return p > 0 ? value - p * std::round(offset / p) : value;
    };
    return {wrap(sky.x, sky.x + pointing.x - v.skyCentre.x, period.x),
            wrap(sky.y, sky.y + pointing.y - v.skyCentre.y, period.y)};
}

namespace {

// Fraction of a Gaussian of width sigma centred at c that falls on pixel i.
void pixelWeights(double c, double sigma, int from, int count, float* out) {
    // Pixel i spans i - 0.5 to i + 0.5, so each weight is the difference of the Gaussian's
    // cumulative values at its edges. Reusing each right edge as the next left edge costs count +
    // 1 erf calls.
    double k = 1.0 / (sigma * std::sqrt(2.0));
    double prev = std::erf((from - 0.5 - c) * k);
    for (int i = 0; i < count; ++i) {
        double next = std::erf((from + i + 0.5 - c) * k);
        out[i] = static_cast<float>(0.5 * (next - prev));
        prev = next;
    }
}

}  // namespace

void SkyRenderer::render(const StarField& field, const SkyView& view, const std::vector<Vec2>& pointing,
                         const Seeing& seeing, const FilterPattern& pattern, double skyBackground,
                         const RenderWindow& w, std::vector<float>& rates) const {
    auto stride = static_cast<std::size_t>(width_);
    // Sky background: white light through each pixel's filter.
    if (skyBackground > 0) {
        std::array<float, 4> sky{};
        for (int p = 0; p < 4; ++p) {
            const StarColour& r = pattern.response[static_cast<std::size_t>(p)];
            sky[static_cast<std::size_t>(p)] = static_cast<float>(skyBackground * (r.red + r.green + r.blue) / 3.0);
        }
        for (int y = w.y0; y < w.y1; y += w.step) {
            float* row = rates.data() + static_cast<std::size_t>(y) * stride;
            // Within a line only x & 1 changes the phase, so each line needs just two values.
            float even = sky[static_cast<std::size_t>(FilterPattern::phase(0, y))];
            float odd = sky[static_cast<std::size_t>(FilterPattern::phase(1, y))];
            for (int x = w.x0; x < w.x1; ++x) row[x] += (x & 1) ? odd : even;
        }
    }
    if (pointing.empty()) return;
    // Dividing the FWHM by 2.3548 gives the Gaussian sigma; the floor keeps the profile at least
    // 0.3 pixels wide.
    const double sigma = std::max(0.3, seeing.fwhm / 2.3548);
    const float share = 1.0f / static_cast<float>(pointing.size());
    float wx[96], wy[96];
    const Vec2 period{field.periodX(), field.periodY()};
    for (const Star& star : field.stars()) {
        // One copy for the whole exposure, so that a trail is never split.
        const Vec2 at = nearestCopy(view, {star.x, star.y}, pointing.front(), period);
        const Star s{at.x, at.y, star.flux, star.colour};
        // Out to where the profile drops below a tenth of an electron per second.
        double peakRate = s.flux / (2.0 * 3.14159265358979323846 * sigma * sigma);
        // Solves peak * exp(-r² / 2σ²) = 0.1 for r. Flux 1e5 at FWHM 2.5 gives sigma 1.06, a peak
        // of about 14100 and a reach of 5.17, so radius 6 and a 13 by 13 box.
        double reach = peakRate > 0.1 ? sigma * std::sqrt(2.0 * std::log(peakRate / 0.1)) : 0.0;
        // The cap of 47 keeps the box at 95 pixels or fewer, within the 96 weights of wx and wy;
        // the floor of 1 keeps at least a 3 by 3 box.
        int radius = std::clamp(static_cast<int>(std::ceil(reach)), 1, 47);
        std::array<float, 4> colourGain{};
        for (int p = 0; p < 4; ++p) {
            const StarColour& r = pattern.response[static_cast<std::size_t>(p)];
            colourGain[static_cast<std::size_t>(p)] =
                static_cast<float>(s.flux) * share * (s.colour.red * r.red + s.colour.green * r.green + s.colour.blue * r.blue);
        }
        for (const Vec2& m : pointing) {
            Vec2 c = project(view, {s.x, s.y}, m);
            c.x += seeing.shift.x;
            c.y += seeing.shift.y;
            int cx = static_cast<int>(std::lround(c.x)), cy = static_cast<int>(std::lround(c.y));
            int xa = std::max(w.x0, cx - radius), xb = std::min(w.x1, cx + radius + 1);
            int ya = std::max(w.y0, cy - radius), yb = std::min(w.y1, cy + radius + 1);
            if (xa >= xb || ya >= yb) continue;
            // Align the first line with the window's line step.
            if (w.step > 1) {
                // Moves ya up to the next line on the window's grid: y0 0, step 2 and ya 5 give
                // off 1, so ya becomes 6.
                int off = ((ya - w.y0) % w.step + w.step) % w.step;
                if (off) ya += w.step - off;
                if (ya >= yb) continue;
            }
            pixelWeights(c.x, sigma, xa, xb - xa, wx);
            pixelWeights(c.y, sigma, ya, yb - ya, wy);
            for (int y = ya; y < yb; y += w.step) {
                float* row = rates.data() + static_cast<std::size_t>(y) * stride;
                float fy = wy[y - ya];
                float even = fy * colourGain[static_cast<std::size_t>(FilterPattern::phase(0, y))];
                float odd = fy * colourGain[static_cast<std::size_t>(FilterPattern::phase(1, y))];
                for (int x = xa; x < xb; ++x) row[x] += wx[x - xa] * ((x & 1) ? odd : even);
            }
        }
    }
}

}  // namespace vesperin::sim

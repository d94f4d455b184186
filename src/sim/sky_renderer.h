#pragma once
// Renders the star field as a camera sees it: electrons per second on each
// pixel of a rectangle of the sensor, through the camera's scale and angle,
// the mount's pointing during the exposure and the seeing of the moment.
// Knows nothing of the box: a sensor asks it for rates and integrates them.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/star_field.h"

namespace vesperin::sim {

struct Vec2 {
    double x = 0, y = 0;
};

// How a camera sees the sky: pixel (centreX, centreY) looks at sky offset
// `skyCentre`; `scale` camera pixels per main-camera pixel; `angleDeg` turns
// the sky's axes onto the camera's.
struct SkyView {
    double centreX = 375.5, centreY = 289.5;
    double scale = 1.0;
    double angleDeg = 0.0;
    Vec2 skyCentre;
};

// The colour response of the sensor's pixels: four kinds of pixel repeating
// every two columns and every four lines, as phase = 2 * (x & 1) + ((y >> 1) & 1).
// A mono sensor has the same response four times.
struct FilterPattern {
    std::array<StarColour, 4> response{};  // electrons per unit of red, green, blue light
    static int phase(int x, int y) { return 2 * (x & 1) + ((y >> 1) & 1); }
};

FilterPattern monoPattern(float gain);

struct Seeing {
    double fwhm = 2.5;      // pixels of this camera
    Vec2 shift;             // image motion of the moment, pixels of this camera
};

// The part of the sensor to render: columns [x0, x1), lines y0, y0 + step, ... < y1.
struct RenderWindow {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0, step = 1;
};

class SkyRenderer {
public:
    // `stride` is the width of the sensor rows in `rates`.
    SkyRenderer(int width, int height) : width_(width), height_(height) {}

    // Adds the rates of sky background and stars to `rates` (electrons per
    // second, indexed x + width * y) over the window. `pointing` holds the
    // mount's offsets sampled through the exposure; each sample carries an
    // equal share of the light, so a moving mount trails the stars.
    void render(const StarField& field, const SkyView& view, const std::vector<Vec2>& pointing, const Seeing& seeing,
                const FilterPattern& pattern, double skyBackground, const RenderWindow& window,
                std::vector<float>& rates) const;

    // Where a sky offset lands on the camera for a given mount pointing.
    static Vec2 project(const SkyView& view, Vec2 sky, Vec2 pointing);
    // The star field repeats beyond its area (every `period` pixels), so that
    // a mount that slews far away still looks at stars: the copy of `sky`
    // nearest to where the camera looks.
    static Vec2 nearestCopy(const SkyView& view, Vec2 sky, Vec2 pointing, Vec2 period);

private:
    int width_;
    [[maybe_unused]] int height_;
};

}  // namespace vesperin::sim

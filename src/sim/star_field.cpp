/*
 * Builds the star list once, in a fixed order, from one generator seeded from the configuration:
 * bright stars, then faint stars, then the hard cases, two of whose colours also come from the
 * generator. Because draws are taken in that order, changing a count moves every later star.
 */
#include "sim/star_field.h"

#include <cmath>

#include "sim/sim_random.h"

namespace vesperin::sim {

namespace {

StarColour randomColour(SimRandom& r) {
    static constexpr StarColour kPalette[] = {
        {1.0f, 1.0f, 1.0f},    // white
        {0.8f, 0.9f, 1.0f},    // blue-white
        {1.0f, 0.9f, 0.7f},    // yellow
        {1.0f, 0.7f, 0.45f},   // orange
        {1.0f, 0.45f, 0.25f},  // red giant
    };
    return kPalette[r.next() % 5];
}

// Log-uniform flux between lo and hi, weighted toward the faint end as star counts are.
double randomFlux(SimRandom& r, double lo, double hi) {
    double u = r.uniform();
    // Squaring u skews the exponent toward 0. For u = 0.5 with 150 and 6000, the flux is 150 *
    // 40^0.25, about 377.
    return lo * std::pow(hi / lo, u * u);
}

}  // namespace

StarField::StarField(const StarFieldConfig& c) : halfWidth_(c.halfWidth), halfHeight_(c.halfHeight) {
    SimRandom r(mixSeed(c.seed, 1));
    auto add = [&](double fx, double fy, double flux, StarColour colour) {
        stars_.push_back({skyXOfFrame(fx), skyYOfFrame(fy), flux, colour});
    };
    for (int i = 0; i < c.brightStars; ++i)
        stars_.push_back({r.uniform(-c.halfWidth, c.halfWidth), r.uniform(-c.halfHeight, c.halfHeight),
                          randomFlux(r, c.brightFluxMin, c.brightFluxMax), randomColour(r)});
    for (int i = 0; i < c.faintStars; ++i)
        stars_.push_back({r.uniform(-c.halfWidth, c.halfWidth), r.uniform(-c.halfHeight, c.halfHeight),
                          randomFlux(r, c.faintFluxMin, c.faintFluxMax), randomColour(r)});
    // The hard cases go through skyXOfFrame and skyYOfFrame, so at camera angle 0, before the
    // mount moves, they sit on the frame pixels that HardCases lists.
    add(hard_.saturatedX, hard_.saturatedY, 3.0e6, {1.0f, 0.95f, 0.85f});
    add(hard_.pairX, hard_.pairY, 6.0e4, randomColour(r));
    add(hard_.pairX + hard_.pairSeparation, hard_.pairY + 1.0, 4.0e4, randomColour(r));
    add(hard_.faintX, hard_.faintY, 900, kWhiteLight);
    add(hard_.whiteX, hard_.whiteY, 1.2e5, kWhiteLight);
    add(hard_.redX, hard_.redY, 1.2e5, kRedLight);
}

}  // namespace vesperin::sim

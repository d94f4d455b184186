#pragma once
// A deterministic star field: a few bright stars, many faint ones, each with a
// colour, plus the hard cases put in on purpose. Positions are sky offsets in
// main-camera pixels from the centre of the field the mount points at when the
// simulation starts; flux is in electrons per second on a white-light pixel.

#include <cstdint>
#include <vector>

namespace vesperin::sim {

struct StarColour {
    float red = 1, green = 1, blue = 1;  // relative light in each band
};

inline constexpr StarColour kWhiteLight{1.0f, 1.0f, 1.0f};
inline constexpr StarColour kRedLight{1.0f, 0.25f, 0.1f};

struct Star {
    double x = 0;  // sky offset, main-camera pixels (east +x at camera angle 0)
    double y = 0;  // (+y: where a north guide pulse moves the star at camera angle 0)
    double flux = 0;
    StarColour colour;
};

// Where the hard cases sit in the main frame when the mount has not moved
// (camera angle 0): the colour issue and the tests look for them there.
struct HardCases {
    double saturatedX = 520, saturatedY = 200;   // a star that saturates a 1 s binned frame
    double pairX = 240, pairY = 380;             // a close pair, 4.5 pixels apart
    double pairSeparation = 4.5;
    double faintX = 600, faintY = 450;           // a faint star with a hot pixel 2 columns right
    int hotNextToFaintDx = 2;
    double whiteX = 150, whiteY = 120;           // a bright white star: comes out grey in colour
    double redX = 640, redY = 110;               // a bright red star
};

struct StarFieldConfig {
    std::uint64_t seed = 1;
    int brightStars = 6;
    int faintStars = 350;
    double halfWidth = 700;   // sky area around the centre, pixels
    double halfHeight = 560;
    double brightFluxMin = 3.0e4, brightFluxMax = 2.0e5;
    double faintFluxMin = 150, faintFluxMax = 6.0e3;
};

class StarField {
public:
    explicit StarField(const StarFieldConfig& config);
    const std::vector<Star>& stars() const { return stars_; }
    const HardCases& hardCases() const { return hard_; }
    // The field's width and height: beyond them the sky repeats.
    double periodX() const { return 2 * halfWidth_; }
    double periodY() const { return 2 * halfHeight_; }

private:
    double halfWidth_ = 0, halfHeight_ = 0;
    std::vector<Star> stars_;
    HardCases hard_;
};

// The sky offset of main-frame pixel (x, y) at the start (camera angle 0).
inline double skyXOfFrame(double x) { return x - 375.5; }
inline double skyYOfFrame(double y) { return y - 289.5; }

}  // namespace vesperin::sim

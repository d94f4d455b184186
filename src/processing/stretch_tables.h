#pragma once
// The tone curves of the contrast stretches. Each fills the first 32,768
// entries of the stretch lookup table; entry i serves the raw values 2i and 2i+1.

#include <cstdint>

#include "core/image_model.h"

namespace vesperin {

inline constexpr int kStretchEntries = 32768;
inline constexpr int kStretchEntryMax = 32767;

// Linear from black to white (8-bit levels); black must be below white.
void fillNormalStretch(Plane16& table, int black, int white);
// i^p / 32768^(p - 1), capped.
void fillPowerStretch(Plane16& table, double exponent);
// The S-curve that raises mid-tone contrast.
void fillSineStretch(Plane16& table);
// Background level m (8-bit scale) to black; only meaningful for m > 2.
void fillBackgroundRemoval(Plane16& table, int backgroundLevel);
// Hyperbolic curve of power k; k = 1 is the identity.
void fillNonLinearStretch(Plane16& table, int power);
void fillLogStretch(Plane16& table);
void fillAntiLogStretch(Plane16& table);
void fillInversion(Plane16& table);

// The colour synthesis stretch of power k: the hyperbolic curve over entries
// 0..16,383 (x = i / 16,384), reaching 16,384 at their end; from there on the
// identity, so that the brightest luminance keeps its value instead of reading
// whatever an earlier stretch left in the upper half.
void fillColourStretch(Plane16& table, double power);

}  // namespace vesperin

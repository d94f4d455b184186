#pragma once
// The display path: the 16-bit image reduced to 8 bits, stretched, written as
// the display bitmap file, and the statistics that the paint leaves behind.

#include <array>
#include <cstdint>

#include "core/workspace.h"
#include "files/grey_bitmap.h"

namespace vesperin {

inline constexpr const char* kDisplayBitmapFile = "c:\\Autosave\\zavuzozud.bmp";
inline constexpr const char* kFocusBitmapFile = "c:\\Autosave\\vesperincf.bmp";
inline constexpr double kFocusStretchStrength = 14.0;

using DisplayStretchTable = std::array<std::uint8_t, 255>;

// T(n) = integer part of 255 K b / ((K - 1) b + 1), b = n / 255.
DisplayStretchTable displayStretchTable(double strength);
// g(i) = 0 up to the black level, else min(255, (i - black)^0.3 x 255^0.7).
GreyLevels gammaTable(int blackLevel);

// Reduce: each display byte is the high byte of its raw pixel.
void reduceToDisplay(Workspace& ws);
// Scan the used display bytes for the display maximum and minimum.
void scanDisplayRange(Workspace& ws);
// The display stretch, in place; bytes 253 to 255 are left alone.
void applyDisplayStretch(Workspace& ws);
// The colour table the grey display bitmap carries.
GreyLevels displayGreyLevels(const Workspace& ws);

// Writes the grey display bitmap (focus file in focus mode) as the refresh
// does: range scan and stretch when needed, then header and rows.
BitmapResult writeGreyDisplayBitmap(Workspace& ws);

// The engine half of `refresh display`: reduce, write the bitmap file (a
// failure shows message 8, 9 or 10 and the previous file stays), and the
// focus auto exposure. Returns the result of the bitmap write.
BitmapResult refreshDisplayFiles(Workspace& ws);

// The background level from the raw frame (rows 0 to 9 left out).
int backgroundLevel(const Workspace& ws);

// Label marker: pixels 4 and 5 of the raw frame add up to 34.
bool hasLabelMarker(const Workspace& ws);

// Mirror left to right (the label band stays), colour planes too.
void mirrorImage(Workspace& ws);

}  // namespace vesperin

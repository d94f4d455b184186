#pragma once
// The display bitmap file that the window shows: written on every refresh of
// the display (the focus file in focus mode), 8-bit grey, or 24-bit for a
// colour image.

#include "core/colour_display.h"
#include "core/core_workspace.h"
#include "files/colour_bitmap.h"
#include "files/grey_bitmap.h"

namespace vesperin {

inline constexpr const char* kDisplayBitmapFile = "c:\\Autosave\\zavuzozud.bmp";
inline constexpr const char* kFocusBitmapFile = "c:\\Autosave\\vesperincf.bmp";

// Writes the grey display bitmap (focus file in focus mode) as the refresh
// does: range scan and stretch when needed, then header and rows, swapped in
// with the file's spare.
BitmapResult writeGreyDisplayBitmap(CoreWorkspace& ws);

// Builds the colour display of a colour image as the refresh does and writes
// it as the 24-bit file at `path`.
BitmapResult writeColourDisplayBitmap(CoreWorkspace& ws, const std::filesystem::path& path,
                                      const ColourPassHook& hook = {}, BitmapRenewal renewal = BitmapRenewal::Replace);

// Whether the refresh shows the image through the colour display: a colour
// image, outside focus mode (a focus frame is always grey).
bool showsColourDisplay(const CoreWorkspace& ws);

// The engine half of `refresh display`: reduce, write the bitmap file (a
// failure shows message 8, 9 or 10 and the previous file stays), and the
// focus auto exposure. Returns the result of the bitmap write.
BitmapResult refreshDisplayFiles(CoreWorkspace& ws, const ColourPassHook& hook = {});

}  // namespace vesperin

#pragma once
// The display bitmap file that the window shows: written on every refresh of
// the display (the focus file in focus mode).

#include "core/core_workspace.h"
#include "files/grey_bitmap.h"

namespace vesperin {

inline constexpr const char* kDisplayBitmapFile = "c:\\Autosave\\zavuzozud.bmp";
inline constexpr const char* kFocusBitmapFile = "c:\\Autosave\\vesperincf.bmp";

// Writes the grey display bitmap (focus file in focus mode) as the refresh
// does: range scan and stretch when needed, then header and rows.
BitmapResult writeGreyDisplayBitmap(CoreWorkspace& ws);

// The engine half of `refresh display`: reduce, write the bitmap file (a
// failure shows message 8, 9 or 10 and the previous file stays), and the
// focus auto exposure. Returns the result of the bitmap write.
BitmapResult refreshDisplayFiles(CoreWorkspace& ws);

}  // namespace vesperin

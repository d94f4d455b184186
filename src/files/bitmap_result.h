#pragma once
// What writing a display bitmap file came to, and the message a failure shows.

namespace vesperin {

// How a bitmap file is put in place. Both keep the previous file whole when the
// write fails. The display files, rewritten on every refresh, are written into
// a spare that then swaps names with them (core/swap_file.h); other files
// replace the old one through a new temporary (core/safe_file.h).
enum class BitmapRenewal { Replace, SwapWithSpare };

enum class BitmapResult { Ok = 0, CannotCreate = 1, HeaderShort = 2, PixelsShort = 3 };

// The message that a failed bitmap write shows (8, 9 or 10), or 0.
int bitmapFailureMessage(BitmapResult result);

}  // namespace vesperin

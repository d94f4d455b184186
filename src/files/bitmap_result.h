#pragma once
// What writing a display bitmap file came to, and the message a failure shows.

namespace vesperin {

enum class BitmapResult { Ok = 0, CannotCreate = 1, HeaderShort = 2, PixelsShort = 3 };

// The message that a failed bitmap write shows (8, 9 or 10), or 0.
int bitmapFailureMessage(BitmapResult result);

}  // namespace vesperin

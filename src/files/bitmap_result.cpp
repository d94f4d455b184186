/*
 * Maps a failed bitmap write to its message number; Ok, and any value outside the three failures,
 * gives 0, which callers take as no message.
 */
#include "files/bitmap_result.h"

#include "core/messages.h"

namespace vesperin {

int bitmapFailureMessage(BitmapResult result) {
    switch (result) {
        case BitmapResult::CannotCreate:
            return msg::kBitmapNotCreated;
        case BitmapResult::HeaderShort:
            return msg::kBitmapHeaderNotWritten;
        case BitmapResult::PixelsShort:
            return msg::kBitmapNotWritten;
        default:
            return 0;
    }
}

}  // namespace vesperin

#include "files/display_bitmap.h"

#include "core/display_stretch.h"
#include "core/messages.h"

namespace vesperin {

BitmapResult writeGreyDisplayBitmap(CoreWorkspace& ws) {
    if (ws.display.displayStretch || ws.image.focusMode) {
        scanDisplayRange(ws);
        applyDisplayStretch(ws);
    }
    const GreyLevels levels = displayGreyLevels(ws);
    const bool focus = ws.image.focusMode;
    const int side = focus ? kFocusSize : 0;
    return writeGreyBitmap(ws.platform.paths.map(focus ? kFocusBitmapFile : kDisplayBitmapFile),
                           ws.images.displayBuffer.data(), focus ? side : kFullWidth, focus ? side : kFullHeight,
                           levels);
}

BitmapResult refreshDisplayFiles(CoreWorkspace& ws) {
    reduceToDisplay(ws);
    // A colour image is written by the colour display; until it exists the grey file stands in.
    BitmapResult result = writeGreyDisplayBitmap(ws);
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result;
}

}  // namespace vesperin

/*
 * Writes the display bitmap that a refresh shows. The colour path builds the colour display and
 * writes 24 bits. The grey path reduces, stretches when needed and writes 8-bit grey, to the
 * display file or, in focus mode, the focus file. refreshDisplayFiles picks a path and turns a
 * failure into a message.
 */
#include "files/display_bitmap.h"

#include "core/display_stretch.h"
#include "core/messages.h"

namespace vesperin {

BitmapResult writeGreyDisplayBitmap(CoreWorkspace& ws) {
    // Focus mode always rescans and stretches the range, whether display stretch is set or not.
    if (ws.display.displayStretch || ws.image.focusMode) {
        scanDisplayRange(ws);
        applyDisplayStretch(ws);
    }
    const GreyLevels levels = displayGreyLevels(ws);
    const bool focus = ws.image.focusMode;
    // A focus frame is kFocusSize on each side; otherwise the full width and height are used.
    const int side = focus ? kFocusSize : 0;
    return writeGreyBitmap(ws.platform.paths.map(focus ? kFocusBitmapFile : kDisplayBitmapFile),
                           ws.images.displayBuffer.data(), focus ? side : kFullWidth, focus ? side : kFullHeight,
                           levels, BitmapRenewal::SwapWithSpare);
}

BitmapResult writeColourDisplayBitmap(CoreWorkspace& ws, const std::filesystem::path& path, const ColourPassHook& hook,
                                      BitmapRenewal renewal) {
    refreshColourDisplay(ws, hook);
    return writeColourBitmap(path, ws.images.colourDisplayBuffer.data(), renewal);
}

bool showsColourDisplay(const CoreWorkspace& ws) { return ws.image.colourImage && !ws.image.focusMode; }

BitmapResult refreshDisplayFiles(CoreWorkspace& ws, const ColourPassHook& hook) {
    BitmapResult result;
    if (showsColourDisplay(ws)) {
        result =
            writeColourDisplayBitmap(ws, ws.platform.paths.map(kDisplayBitmapFile), hook, BitmapRenewal::SwapWithSpare);
    } else {
        // The grey path needs the display buffer reduced first; the colour path builds its own
        // buffer in refreshColourDisplay.
        reduceToDisplay(ws);
        result = writeGreyDisplayBitmap(ws);
    }
    // Ok maps to 0, so only a failure shows a message.
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result;
}

}  // namespace vesperin

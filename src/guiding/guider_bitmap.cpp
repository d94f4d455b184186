/*
 * Converts the current guider frame into the 8-bit grey file the guider dialogs paint from,
 * staging the bytes in the shared display buffer before writing them.
 */
#include "guiding/guider_bitmap.h"

#include <algorithm>

#include "core/grey_levels.h"
#include "files/grey_bitmap.h"
#include "guiding/guiding_state.h"

namespace vesperin {

BitmapResult writeGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options) {
    const Plane16& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(options.guiderImageIndex)];
    // The display buffer is the staging area of every bitmap the program writes.
    std::uint8_t* bytes = ws.images.displayBuffer.data();
    // Example: contrast 16 doubles each high byte, so 100 gives 200 and 200 gives 400, held at
    // 255.
    const int contrast = options.stretchGuiderImages ? options.guiderDisplayContrast : 8;
    for (std::size_t i = 0; i < kGuiderPixels; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::min(255, (image[i] >> 8) * contrast / 8));
    return writeGreyBitmap(ws.platform.paths.map(kGuiderBitmapFile), bytes, kGuiderWidth, kGuiderHeight,
                           identityGreyLevels());
}

}  // namespace vesperin

#include "guiding/guider_bitmap.h"

#include <array>

#include "core/display_stretch.h"
#include "files/grey_bitmap.h"
#include "guiding/guiding_state.h"

namespace vesperin {

namespace {

// One map from sample to shown byte: the identity, or the stretch.
std::array<std::uint8_t, 256> byteMap(const ExposureOptions& options) {
    std::array<std::uint8_t, 256> map{};
    for (std::size_t v = 0; v < map.size(); ++v) map[v] = static_cast<std::uint8_t>(v);
    if (!options.guiderStretch) return map;
    const DisplayStretchTable t = displayStretchTable(options.guiderDisplayContrast);
    for (std::size_t v = 0; v < 253; ++v) map[v] = t[v];
    return map;
}

}  // namespace

BitmapResult writeGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options, const Paths& paths) {
    const auto index = static_cast<std::size_t>(options.guiderImageIndex % 3);
    const std::uint16_t* image = ws.images.guideFrameBuffers[index].data();
    std::uint8_t* bytes = ws.images.fileScratchArea.data();
    const std::array<std::uint8_t, 256> map = byteMap(options);
    for (std::size_t i = 0; i < kGuiderPixels; ++i) bytes[i] = map[image[i] >> 8];
    return writeGreyBitmap(paths.map(kGuiderBitmapFile), bytes, kGuiderWidth, kGuiderHeight, identityGreyLevels());
}

}  // namespace vesperin

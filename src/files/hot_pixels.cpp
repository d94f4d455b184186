/*
 * Finds, saves, loads and applies hot pixel maps. calculateHotPixelMap lists the raw-frame indices
 * at or above the threshold, and saving writes the magic, the count and the little-endian indices.
 * Loading reads them back with the count trimmed to what fits, and applyHotPixelMap replaces each
 * listed pixel with the mean of its four neighbours. The list and count in ImageArrays are shared
 * by all of these, and mapLoaded must be set before a map can be applied.
 */
#include "files/hot_pixels.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/label_marker.h"
#include "core/messages.h"
#include "core/safe_file.h"
#include "files/autosave_path.h"
#include "files/byte_order.h"

namespace vesperin {

HotPixelScan calculateHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot) {
    ImageArrays& im = ws.images;
    // The count is reset first; a stopped scan leaves a partial list and does not set mapLoaded.
    im.hotPixelCount = 0;
    const int w = ws.geometry.width;
    const int h = ws.geometry.height;
    // A border is skipped: 5 rows at the top, or 15 when a label marker is present, and 5 columns
    // on the left; x stops at w - 6 and y at h - 5.
    const int firstRow = hasLabelMarker(ws) ? 15 : 5;
    const auto threshold = static_cast<std::uint32_t>(hot.threshold);
    const std::uint16_t* raw = im.rawFrameBuffer.data();
    for (int y = firstRow; y <= h - 5; ++y) {
        for (int x = 5; x <= w - 6; ++x) {
            // A row-major index: at width 752, x = 10 and y = 20 give 15,050.
            const auto index = static_cast<std::uint32_t>(x + w * y);
            if (raw[index] < threshold) continue;
            im.hotPixelList[im.hotPixelCount++] = index;
            if (im.hotPixelCount >= kHotPixelStopCount) {
                showMessage(ws.platform.messenger, kCallerTextMessage, kTooManyHotPixels);
                return HotPixelScan::TooMany;
            }
        }
    }
    hot.mapLoaded = true;
    return HotPixelScan::Complete;
}

std::filesystem::path hotPixelMapPath(const CoreWorkspace& ws, const HotPixelSettings& hot) {
    return autosaveFile(ws, hot.mapName + ".HPM");
}

std::string hotPixelMapText(const CoreWorkspace& ws, const HotPixelSettings& hot) {
    return autosaveFileText(ws, hot.mapName + ".HPM");
}

HotPixelSaveResult saveHotPixelMapTo(CoreWorkspace& ws, const std::filesystem::path& path) {
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) {
        showMessage(ws.platform.messenger, kCallerTextMessage, kHotPixelCreateFailed);
        return HotPixelSaveResult::CannotCreate;
    }
    // The count is capped to the list capacity, so a larger stored count cannot read past the
    // list.
    const std::size_t count = std::min(ws.images.hotPixelCount, kHotPixelCapacity);
    std::uint8_t head[kHotPixelHeaderBytes];
    std::memcpy(head, kHotPixelMagic, kHotPixelMagicBytes);
    putLe32(head + kHotPixelMagicBytes, static_cast<std::uint32_t>(count));
    // The entries go out little-endian through the file scratch area.
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    for (std::size_t i = 0; i < count; ++i) putLe32(scratch + 4 * i, ws.images.hotPixelList[i]);
    if (!out.write(head, kHotPixelMagicBytes) || !out.write(head + kHotPixelMagicBytes, 4) ||
        !out.write(scratch, 4 * count) || !out.commit()) {
        showMessage(ws.platform.messenger, kCallerTextMessage, kHotPixelWriteFailed);
        return HotPixelSaveResult::WriteFailed;
    }
    return HotPixelSaveResult::Ok;
}

HotPixelSaveResult saveHotPixelMap(CoreWorkspace& ws, const HotPixelSettings& hot) {
    std::error_code ec;
    // Any error from removing the test data file is ignored through ec; the save goes ahead either
    // way.
    std::filesystem::remove(ws.platform.paths.map(kTestDataFile), ec);
    return saveHotPixelMapTo(ws, hotPixelMapPath(ws, hot));
}

HotPixelLoadResult loadHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot, const std::filesystem::path& path) {
    FileReader in(path);
    return loadHotPixelMap(ws, hot, in);
}

HotPixelLoadResult loadHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot, FileReader& in) {
    std::uint8_t head[kHotPixelHeaderBytes];
    // A closed file, a file shorter than the header, a failed read or a wrong magic all give
    // NotAMap.
    if (!in.isOpen() || in.length() < kHotPixelHeaderBytes || !in.read(head, sizeof head) ||
        std::memcmp(head, kHotPixelMagic, kHotPixelMagicBytes) != 0) {
        showMessage(ws.platform.messenger, msg::kNotAValidRawFile);
        return HotPixelLoadResult::NotAMap;
    }
    // A count larger than the list or than the file holds reads only what fits.
    const std::uint64_t stored = getLe32(head + kHotPixelMagicBytes);
    // The length was checked against the header size above, so this subtraction cannot wrap; any
    // partial trailing entry is dropped.
    const std::uint64_t inFile = (in.length() - kHotPixelHeaderBytes) / 4;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>({stored, inFile, kHotPixelCapacity}));
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    // A failed read leaves an empty list, but the result is still Loaded and mapLoaded is set.
    const std::size_t got = in.read(scratch, 4 * count) ? count : 0;
    for (std::size_t i = 0; i < got; ++i) ws.images.hotPixelList[i] = getLe32(scratch + 4 * i);
    ws.images.hotPixelCount = got;
    showMessage(ws.platform.messenger, kCallerTextMessage, kHotPixelMapLoaded);
    hot.mapLoaded = true;
    return HotPixelLoadResult::Loaded;
}

HotPixelApplyResult applyHotPixelMap(CoreWorkspace& ws, const HotPixelSettings& hot) {
    if (!hot.mapLoaded) {
        showMessage(ws.platform.messenger, kCallerTextMessage, kNoHotPixelMap);
        return HotPixelApplyResult::NoMap;
    }
    // The undo copy is taken before any pixel changes.
    takeUndoCopy(ws);
    const std::int64_t w = ws.geometry.width;
    const std::int64_t pixels = w * ws.geometry.height;
    std::uint16_t* image = ws.images.rawFrameBuffer.data();
    const std::size_t count = std::min(ws.images.hotPixelCount, kHotPixelCapacity);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t p = ws.images.hotPixelList[i];
        if (p - w < 0 || p + w >= pixels) continue;  // a neighbour would lie outside the image
        // Four 16-bit values sum to at most 262,140, which fits easily in 32 bits.
        const std::uint32_t sum = image[p + 1] + image[p - 1] + image[p + w] + image[p - w];
        image[p] = static_cast<std::uint16_t>(sum / 4);
    }
    return HotPixelApplyResult::Applied;
}

MapNameChange changeHotPixelMapName(CoreWorkspace& ws, HotPixelSettings& hot, std::string name) {
    // The name is cut to kHotPixelNameChars before the comparison, so a longer name whose start
    // equals the current name counts as Unchanged.
    if (name.size() > kHotPixelNameChars) name.resize(kHotPixelNameChars);
    if (name == hot.mapName) return MapNameChange::Unchanged;
    if (name.find_first_of(":\\/*?") != std::string::npos) {
        // The catalogue has no words for this case; the user is told what is wrong.
        showMessage(ws.platform.messenger, kCallerTextMessage,
                    "Sorry, a hot pixel map name cannot contain any of : \\ / * ?");
        return MapNameChange::Refused;
    }
    // An empty name restores "Qcol_HPM"; the autosave number is reset only for a new non-empty
    // name.
    if (name.empty()) {
        hot.mapName = "Qcol_HPM";
    } else {
        hot.mapName = name;
        ws.settings.lastAutosaveNumber = 0;
    }
    return MapNameChange::Changed;
}

}  // namespace vesperin

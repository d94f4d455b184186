/*
 * Reads a second image into the filter scratch buffer through the normal image loader, without
 * letting that load replace the current image. The file is first judged by its length, or by its
 * leading bytes when the length fits no layout. Then the current image, geometry, settings, FITS
 * fields and, for colour layouts, the colour planes are saved. The load runs with merging off, and
 * all of that state is restored before the outcome is examined. Last, the second image's binning
 * must match the current image's.
 */
#include "processing/second_image_loader.h"

#include <system_error>

#include "core/messages.h"
#include "files/file_reader.h"
#include "files/foreign_image.h"
#include "files/raw_file.h"

namespace vesperin {

SecondImageResult loadSecondImage(CoreWorkspace& ws, FilesState& files, const std::filesystem::path& path) {
    std::error_code ec;
    // A size that cannot be read makes the layout NotAnImage and skips the probe below, so the
    // file is refused as not a raw file.
    const auto length = std::filesystem::file_size(path, ec);
    const FileLayout layout = ec ? FileLayout::NotAnImage : layoutForLength(length);
    // Another program's image (standard FITS, TIFF, PNG) is told by its first bytes.
    bool foreign = false;
    if (layout == FileLayout::NotAnImage && !ec) {
        FileReader probe(path);
        foreign = probe.isOpen() && foreignFormatOf(probe) != ForeignFormat::None;
    }
    // A 16-bit colour raw length is recognised but still refused.
    if ((layout == FileLayout::NotAnImage && !foreign) || layout == FileLayout::RawColour16) {
        showMessage(ws.platform.messenger, msg::kNoRawFileChosen);
        return SecondImageResult::NotKvFile;
    }
    // The loader treats its file as the new current image; what it changes
    // of the current image is put back afterwards.
    const ImageState image = ws.image;
    const ImageGeometry geometry = ws.geometry;
    const SettingsRecord settings = ws.settings;
    const FitsFields fits = files.fits;
    const bool colourFile = isColourLayout(layout);
    if (colourFile)
        for (std::size_t c = 0; c < 3; ++c) copyFrame(ws.images.colourPlanes[c], ws.images.colourWorkPlanes[c]);
    const bool mergeActive = files.mergeActive;
    files.mergeActive = false;
    const LoadOutcome outcome = loadImageFile(ws, files, path, ws.images.filterScratchBuffer);
    files.mergeActive = mergeActive;
    // Read before the restore below, which puts back the current image's own flag.
    const bool secondBinned = ws.image.binnedFrame;
    ws.image = image;
    ws.geometry = geometry;
    ws.settings = settings;
    files.fits = fits;
    if (colourFile)
        for (std::size_t c = 0; c < 3; ++c) copyFrame(ws.images.colourWorkPlanes[c], ws.images.colourPlanes[c]);
    // Everything was restored above, so a failed read leaves the current image and settings
    // unchanged.
    if (outcome.status != LoadStatus::Image) return SecondImageResult::ReadFailed;
    if (secondBinned && !image.binnedFrame) {
        showMessage(ws.platform.messenger, msg::kDarkBinnedImageNot);
        return SecondImageResult::BinnedDark;
    }
    if (!secondBinned && image.binnedFrame) {
        showMessage(ws.platform.messenger, msg::kDarkNotBinnedImageIs);
        return SecondImageResult::UnbinnedDark;
    }
    return SecondImageResult::Loaded;
}

}  // namespace vesperin

#include "files/raw_file.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "core/messages.h"
#include "core/safe_file.h"
#include "files/file_reader.h"
#include "files/fits_file.h"
#include "files/hot_pixels.h"
#include "files/image_save.h"
#include "files/pixel_codec.h"

namespace vesperin {

namespace {

constexpr std::size_t kPlaneBytes = kFullPixels * 2;
// The colour planes after the pixel block, in the order the file holds them.
constexpr std::array<ColourPlane, 3> kFilePlaneOrder{kRed, kGreen, kBlue};

bool readPlane(FileReader& in, std::uint16_t* values) {
    if (!in.read(values, kPlaneBytes)) return false;
    littleEndianToHost(values, kFullPixels);
    return true;
}

// A plane as the file's little-endian bytes; on a little-endian host the array itself.
const void* planeBytes(const std::uint16_t* values, std::uint8_t* scratch) {
    if constexpr (std::endian::native == std::endian::little) {
        return values;
    } else {
        for (std::size_t i = 0; i < kFullPixels; ++i) {
            scratch[2 * i] = static_cast<std::uint8_t>(values[i]);
            scratch[2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
        }
        return scratch;
    }
}

LoadOutcome fail(CoreWorkspace& ws, LoadStatus status, FileLayout layout, int message) {
    showMessage(ws.platform.messenger, message);
    return {status, layout};
}

}  // namespace

FileLayout layoutForLength(std::uint64_t length) {
    switch (length) {
        case kRawPlainLength: return FileLayout::RawPlain;
        case kRawHeaderLength: return FileLayout::RawHeader;
        case kRawColour8Length: return FileLayout::RawColour8;
        case kRawColour16Length: return FileLayout::RawColour16;
        case kFitsMonoLength: return FileLayout::FitsMono;
        case kFitsMonoBinnedLength: return FileLayout::FitsMonoBinned;
        case kFitsColour8Length: return FileLayout::FitsColour8;
        case kFitsColour16Length: return FileLayout::FitsColour16;
        default: return FileLayout::NotAnImage;
    }
}

FileLayout layoutToLoad(std::uint64_t length, bool colourImage, bool mergeActive) {
    const FileLayout layout = layoutForLength(length);
    return colourImage && mergeActive && !isColourLayout(layout) ? FileLayout::NotAnImage : layout;
}

bool isColourLayout(FileLayout l) {
    return l == FileLayout::RawColour8 || l == FileLayout::RawColour16 || l == FileLayout::FitsColour8 ||
           l == FileLayout::FitsColour16;
}

bool isFitsLayout(FileLayout l) {
    return l == FileLayout::FitsMono || l == FileLayout::FitsMonoBinned || l == FileLayout::FitsColour8 ||
           l == FileLayout::FitsColour16;
}

const char* layoutName(FileLayout l) {
    switch (l) {
        case FileLayout::NotAnImage: return "not an image";
        case FileLayout::RawPlain: return "raw, pixel block only";
        case FileLayout::RawHeader: return "raw, header and pixel block";
        case FileLayout::RawColour8: return "raw, header, pixel block and 8-bit colour planes";
        case FileLayout::RawColour16: return "raw, header, pixel block and 16-bit colour planes";
        case FileLayout::FitsMono: return "FITS, mono";
        case FileLayout::FitsMonoBinned: return "FITS, mono binned";
        case FileLayout::FitsColour8: return "FITS, colour with 8-bit planes";
        case FileLayout::FitsColour16: return "FITS, colour with 16-bit planes";
    }
    return "";
}

void resetImageTextFields(CoreWorkspace& ws) {
    SettingsRecord& s = ws.settings;
    s.fitsObject.clear();
    s.fitsObserver.clear();
    s.fitsTelescope.clear();
    s.fitsComment.clear();
    s.fitsHistory.clear();
    s.fitsOrigin.clear();
    s.fitsInstrument = kDefaultInstrument;
    for (auto& entry : ws.image.processingHistory.entries) entry.fill('\0');
}

LoadOutcome loadImageFile(CoreWorkspace& ws, FilesState& files, const std::filesystem::path& path, Plane16& target) {
    FileReader in(path);
    return loadImageFile(ws, files, in, path, target);
}

LoadOutcome loadImageFile(CoreWorkspace& ws, FilesState& files, FileReader& in, const std::filesystem::path& name,
                          Plane16& target) {
    ws.image.imageName = lowerCaseTitle(name);

    const FileLayout layout =
        in.isOpen() ? layoutToLoad(in.length(), ws.image.colourImage, files.mergeActive) : FileLayout::NotAnImage;
    if (target.size() < kFullPixels) return fail(ws, LoadStatus::NotValid, layout, 12);
    // A hot pixel map (or a file that is no image) leaves the image as it is: it
    // stays colour, so that its planes are still shown and saved with it.
    if (layout != FileLayout::NotAnImage && !files.mergeActive) ws.image.colourImage = false;
    if (layout == FileLayout::NotAnImage) {
        if (!in.isOpen()) return fail(ws, LoadStatus::NotValid, layout, 12);
        return loadHotPixelMap(ws, files.hotPixels, in) == HotPixelLoadResult::Loaded
                   ? LoadOutcome{LoadStatus::HotPixelMap, layout}
                   : LoadOutcome{LoadStatus::NotValid, layout};
    }

    resetImageTextFields(ws);
    ws.image.readoutMode = ReadoutMode::Binned2x1;
    setGeometry(ws);

    if (isFitsLayout(layout)) {
        FitsPlanes planes = FitsPlanes::Mono;
        if (layout == FileLayout::FitsColour8) planes = FitsPlanes::Colour8;
        if (layout == FileLayout::FitsColour16) planes = FitsPlanes::Colour16;
        if (planes == FitsPlanes::Mono) ws.image.binnedFrame = layout == FileLayout::FitsMonoBinned;
        switch (readFits(ws, files.fits, in, target, planes)) {
            case FitsReadResult::Ok: break;
            case FitsReadResult::ReadFailure: return fail(ws, LoadStatus::FitsReadFailed, layout, 13);
            case FitsReadResult::NotOurs: return fail(ws, LoadStatus::FitsNotOurs, layout, 14);
        }
        if (planes != FitsPlanes::Mono) ws.image.colourImage = true;
        return {LoadStatus::Image, layout};
    }

    if (layout == FileLayout::RawPlain) {
        ws.image.binnedFrame = ws.settings.binnedImportDefault;
    } else {
        char header[kRawHeaderBytes];
        if (!in.read(header, sizeof header)) return fail(ws, LoadStatus::ReadFailed, layout, 11);
        ws.image.binnedFrame = header[0] == 'B';
    }
    if (!readPlane(in, target.data())) return fail(ws, LoadStatus::ReadFailed, layout, 11);

    if (layout == FileLayout::RawColour8) {
        for (ColourPlane p : kFilePlaneOrder)
            if (!in.read(ws.images.eightBitColourPlanes[p].data(), kFullPixels))
                return fail(ws, LoadStatus::ReadFailed, layout, 11);
        for (ColourPlane p : kFilePlaneOrder)
            widenEightBitPlane(ws.images.eightBitColourPlanes[p].data(), ws.images.colourPlanes[p].data(), kFullPixels);
        ws.image.colourImage = true;
    } else if (layout == FileLayout::RawColour16) {
        for (ColourPlane p : kFilePlaneOrder)
            if (!readPlane(in, ws.images.colourPlanes[p].data())) return fail(ws, LoadStatus::ReadFailed, layout, 11);
        ws.image.colourImage = true;
    }
    return {LoadStatus::Image, layout};
}

RawSaveResult saveRawFile(CoreWorkspace& ws, const std::filesystem::path& path) {
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) {
        showMessage(ws.platform.messenger, msg::kRawNotSaved);
        return RawSaveResult::CannotCreate;
    }
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    const char* header = ws.image.binnedFrame ? "BINNED    " : "NORMAL    ";
    if (!out.write(header, kRawHeaderBytes) ||
        !out.write(planeBytes(ws.images.rawFrameBuffer.data(), scratch), kPlaneBytes)) {
        showMessage(ws.platform.messenger, msg::kRawPixelsNotWritten);
        return RawSaveResult::PixelsShort;
    }
    if (ws.image.colourImage) {
        bool ok = true;
        for (ColourPlane p : kFilePlaneOrder)
            ok = ok && out.write(planeBytes(ws.images.colourPlanes[p].data(), scratch), kPlaneBytes);
        if (!ok || !out.commit()) {
            showMessage(ws.platform.messenger, msg::kRawPlanesNotWritten);
            return RawSaveResult::PlanesShort;
        }
        return RawSaveResult::Ok;
    }
    if (!out.commit()) {
        showMessage(ws.platform.messenger, msg::kRawPixelsNotWritten);
        return RawSaveResult::PixelsShort;
    }
    return RawSaveResult::Ok;
}

FlatSaveResult saveFlatFile(CoreWorkspace& ws, const std::filesystem::path& path, bool colour) {
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) return FlatSaveResult::Failed;
    // The block is built in the file scratch area, as little-endian bytes.
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint8_t* block = ws.images.fileScratchArea.data();
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        // A mono pixel is averaged with the next one; at a row's end that is the next row's first.
        // The last pixel's neighbour is the frame array's first spare element.
        const auto v = colour ? raw[i] : static_cast<std::uint16_t>((raw[i] + raw[i + 1]) / 2);
        block[2 * i] = static_cast<std::uint8_t>(v);
        block[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (!out.write("FLATFL    ", kRawHeaderBytes) || !out.write(block, kPlaneBytes) || !out.commit())
        return FlatSaveResult::Failed;
    return FlatSaveResult::Ok;
}

}  // namespace vesperin

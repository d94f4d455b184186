/*
 * Reads and writes the camera's own raw image file, and routes every Open through one entry point.
 * loadImageFile snapshots the image's text state, hands the file to loadOwnOrForeign, and puts the
 * snapshot back for any result other than an image. loadOwnOrForeign picks a layout from the
 * file's length and checks FITS-length files for this system's header skeleton. It then reads raw
 * planes itself, passes FITS layouts to readFits and other programs' files to loadForeign, and
 * tries anything left as a hot pixel map. The save functions write a header and little-endian
 * planes through a SafeFileWriter, which replaces the file only on commit.
 */
#include "files/raw_file.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "core/messages.h"
#include "core/safe_file.h"
#include "files/file_reader.h"
#include "files/fits_file.h"
#include "files/foreign_image.h"
#include "files/hot_pixels.h"
#include "files/image_save.h"
#include "files/pixel_codec.h"
#include "files/unsaved_changes.h"

namespace vesperin {

namespace {

// The raw lengths are sums of this: 872,330 is the 10-byte header plus one plane, and 872,330 + 3
// × 872,320 = 3,489,290 is RawColour16.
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
    // On a big-endian host the bytes go to scratch, so the pointer is good only until the next
    // call reuses it; saveRawFile writes each plane before it asks for the next.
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

// Shows the numbered message, then returns the status with the layout, so each failure path is one
// return.
LoadOutcome fail(CoreWorkspace& ws, LoadStatus status, FileLayout layout, int message) {
    showMessage(ws.platform.messenger, message);
    return {status, layout};
}

}  // namespace

// Only exact lengths count. A raw file one byte off is NotAnImage and goes on to the
// foreign-format and hot pixel map checks. Example: 2,180,810 = 872,330 + 3 × 436,160, the header
// file plus three planes of one byte per pixel.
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

// Example: while merging into a colour image, a 872,330-byte mono file becomes NotAnImage; with no
// merge, or with a mono image, the length's own layout stands.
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
        case FileLayout::StandardFits:
            return "standard FITS";
        case FileLayout::Tiff:
            return "TIFF";
        case FileLayout::Png:
            return "PNG";
    }
    return "";
}

// The instrument goes back to its default rather than to empty, and each history entry is
// zero-filled, so a later copy shorter than the entry stays terminated.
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

namespace {

// What a load changes besides the pixels, kept so that a refused file leaves
// the image's name, flags, history and text fields as they were.
struct ImageTextSnapshot {
    // Whole ImageState and ImageGeometry copies, so restore also undoes the readout mode, the
    // geometry and the colour and binned flags that a failed load has already set.
    ImageState image;
    ImageGeometry geometry;
    FitsFields fits;
    std::string object, observer, telescope, comment, history, origin, instrument;
    bool unsignedFormat;

    ImageTextSnapshot(const CoreWorkspace& ws, const FitsFields& f)
        : image(ws.image),
          geometry(ws.geometry),
          fits(f),
          object(ws.settings.fitsObject),
          observer(ws.settings.fitsObserver),
          telescope(ws.settings.fitsTelescope),
          comment(ws.settings.fitsComment),
          history(ws.settings.fitsHistory),
          origin(ws.settings.fitsOrigin),
          instrument(ws.settings.fitsInstrument),
          unsignedFormat(ws.settings.fitsUnsignedInteger) {}
    // The pixels in the target are not part of the snapshot, so a failure after reading has begun
    // leaves them changed.
    void restore(CoreWorkspace& ws, FitsFields& f) const {
        ws.image = image;
        ws.geometry = geometry;
        f = fits;
        SettingsRecord& s = ws.settings;
        s.fitsObject = object;
        s.fitsObserver = observer;
        s.fitsTelescope = telescope;
        s.fitsComment = comment;
        s.fitsHistory = history;
        s.fitsOrigin = origin;
        s.fitsInstrument = instrument;
        s.fitsUnsignedInteger = unsignedFormat;
    }
};

// A file of one of this system's FITS lengths is this system's when its header
// has the fixed card skeleton; another program's FITS of that length is not.
bool hasOwnFitsSkeleton(FileReader& in) {
    // Seeks back to 0 so that the loader which follows reads from the start. A short read counts
    // as this system's file, so the length-based path goes on and the FITS loader meets the
    // failure.
    FitsHeader h;
    const bool read = in.read(h.data(), h.size());
    in.seek(0);
    return !read || (std::memcmp(h.data() + 5 * kFitsCardChars, "OBJECT  = '", 11) == 0 &&
                     std::memcmp(h.data() + 45 * kFitsCardChars, "END ", 4) == 0);
}

std::string cut(std::string text, std::size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// The text fields of a standard FITS header, where the image keeps them.
void takeForeignText(CoreWorkspace& ws, FitsFields& f, const ForeignFitsText& t) {
    // Each text is cut to its field's width. An empty instrument keeps the default set by
    // resetImageTextFields, an empty filter becomes "None", and a missing exposure or focal length
    // becomes 0.
    SettingsRecord& s = ws.settings;
    s.fitsObject = cut(t.object, kFitsTextChars);
    s.fitsTelescope = cut(t.telescope, kFitsTextChars);
    if (!t.instrument.empty()) s.fitsInstrument = cut(t.instrument, kFitsTextChars);
    s.fitsObserver = cut(t.observer, kFitsTextChars);
    s.fitsOrigin = cut(t.origin, kFitsTextChars);
    s.fitsComment = cut(t.comment, kFitsLongTextChars);
    f.dateObs = cut(t.dateObs, kFitsDateChars);
    f.timeObs = cut(t.timeObs, kFitsTimeChars);
    f.filter = t.filter.empty() ? "None" : cut(t.filter, kFitsTextChars);
    f.exposureSeconds = t.exposureSeconds.value_or(0.0);
    f.focalLength = t.focalLengthInches.value_or(0.0);
    // The processing steps beyond the 15 the image keeps go to the history text.
    auto& entries = ws.image.processingHistory.entries;
    // Each kept step is cut one short of kHistoryEntryChars, so the zero fill from
    // resetImageTextFields, which loadForeign runs first, still ends it. Example: with 17 steps,
    // steps 16 and 17 are joined by a space, the header's history follows, and the whole is cut to
    // kFitsLongTextChars.
    std::string rest;
    for (std::size_t i = 0; i < t.steps.size(); ++i) {
        if (i < entries.size()) {
            const std::string line = cut(t.steps[i], kHistoryEntryChars - 1);
            std::memcpy(entries[i].data(), line.data(), line.size());
        } else {
            rest += (rest.empty() ? "" : " ") + t.steps[i];
        }
    }
    if (!t.history.empty()) rest += (rest.empty() ? "" : " ") + t.history;
    s.fitsHistory = cut(rest, kFitsLongTextChars);
}

LoadOutcome loadForeign(CoreWorkspace& ws, FilesState& files, FileReader& in, const std::filesystem::path& name,
                        Plane16& target, ForeignFormat format) {
    // The target changes only in commitForeignImage, after every check below has passed.
    const ForeignStaging staging = foreignStaging(ws);
    ForeignImage image = readForeignImage(format, in, staging);
    // The decoded channel count decides, not the file format.
    if (image.ok() && files.mergeActive && ws.image.colourImage && image.channels != 3)
        image.problem = "a grey image; a colour image can only be merged with a colour image";
    if (!image.ok()) {
        LoadOutcome outcome{LoadStatus::Refused, FileLayout::NotAnImage};
        outcome.detail = name.filename().string() + " is " + image.problem;
        showMessage(ws.platform.messenger, msg::kCallerText, outcome.detail.c_str());
        return outcome;
    }
    resetImageTextFields(ws);
    commitForeignImage(ws, image, staging, target);
    if (image.fitsText) takeForeignText(ws, files.fits, *image.fitsText);
    const FileLayout layout = format == ForeignFormat::Fits   ? FileLayout::StandardFits
                              : format == ForeignFormat::Tiff ? FileLayout::Tiff
                                                              : FileLayout::Png;
    return {LoadStatus::Image, layout};
}

LoadOutcome loadOwnOrForeign(CoreWorkspace& ws, FilesState& files, FileReader& in, const std::filesystem::path& name,
                             Plane16& target) {
    FileLayout layout =
        in.isOpen() ? layoutToLoad(in.length(), ws.image.colourImage, files.mergeActive) : FileLayout::NotAnImage;
    // A target smaller than a full frame is refused before anything is read or changed.
    if (target.size() < kFullPixels) return fail(ws, LoadStatus::NotValid, layout, 12);
    const ForeignFormat foreign = in.isOpen() ? foreignFormatOf(in) : ForeignFormat::None;
    // A standard FITS file that happens to have one of this system's FITS lengths, but lacks the
    // skeleton, goes down the foreign path rather than to readFits.
    if (isFitsLayout(layout) && foreign == ForeignFormat::Fits && !hasOwnFitsSkeleton(in))
        layout = FileLayout::NotAnImage;
    if (layout == FileLayout::NotAnImage) {
        if (!in.isOpen()) return fail(ws, LoadStatus::NotValid, layout, 12);
        if (foreign != ForeignFormat::None) return loadForeign(ws, files, in, name, target, foreign);
        // A hot pixel map (or a file that is no image) leaves the image as it is.
        return loadHotPixelMap(ws, files.hotPixels, in) == HotPixelLoadResult::Loaded
                   ? LoadOutcome{LoadStatus::HotPixelMap, layout}
                   : LoadOutcome{LoadStatus::NotValid, layout};
    }
    // Without a merge, loading starts from a mono image and the colour layouts below set the flag
    // again; during a merge the flag stays as it was.
    if (!files.mergeActive) ws.image.colourImage = false;

    resetImageTextFields(ws);
    ws.image.readoutMode = ReadoutMode::Binned2x1;
    setGeometry(ws);

    if (isFitsLayout(layout)) {
        FitsPlanes planes = FitsPlanes::Mono;
        if (layout == FileLayout::FitsColour8) planes = FitsPlanes::Colour8;
        if (layout == FileLayout::FitsColour16) planes = FitsPlanes::Colour16;
        // Only a mono FITS layout sets the binned flag here, from its length: 878,400 bytes means
        // binned.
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
        // A plain file has no header, so the binned flag comes from the import setting.
        ws.image.binnedFrame = ws.settings.binnedImportDefault;
    } else {
        char header[kRawHeaderBytes];
        if (!in.read(header, sizeof header)) return fail(ws, LoadStatus::ReadFailed, layout, 11);
        // Only a first byte of 'B' means binned, so saveRawFile's "BINNED    " reads as binned and
        // a flat file's "FLATFL    " reads as unbinned.
        ws.image.binnedFrame = header[0] == 'B';
    }
    if (!readPlane(in, target.data())) return fail(ws, LoadStatus::ReadFailed, layout, 11);

    if (layout == FileLayout::RawColour8) {
        // All three 8-bit planes are read before any is widened, so a short file leaves the 16-bit
        // colour planes as they were.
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

}  // namespace

LoadOutcome loadImageFile(CoreWorkspace& ws, FilesState& files, FileReader& in, const std::filesystem::path& name,
                          Plane16& target) {
    // Taken before anything is touched, because loadOwnOrForeign resets text fields and sets flags
    // before it knows whether the read will succeed.
    const ImageTextSnapshot before(ws, files.fits);
    LoadOutcome outcome = loadOwnOrForeign(ws, files, in, name, target);
    // Only an image takes the file's name; a refused file, or a hot pixel map,
    // leaves the image, its name and its text as they were.
    if (outcome.status != LoadStatus::Image) {
        before.restore(ws, files.fits);
        return outcome;
    }
    ws.image.imageName = lowerCaseTitle(name);
    // Only a load into the raw frame buffer marks the image saved; a dark or flat loaded into
    // another buffer leaves the unsaved-changes state alone.
    if (&target == &ws.images.rawFrameBuffer) markImageSaved(ws, files);
    return outcome;
}

RawSaveResult saveRawFile(CoreWorkspace& ws, const std::filesystem::path& path) {
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) {
        showMessage(ws.platform.messenger, msg::kRawNotSaved);
        return RawSaveResult::CannotCreate;
    }
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    // Both headers are exactly kRawHeaderBytes long; the loader looks only at the first byte.
    const char* header = ws.image.binnedFrame ? "BINNED    " : "NORMAL    ";
    if (!out.write(header, kRawHeaderBytes) ||
        !out.write(planeBytes(ws.images.rawFrameBuffer.data(), scratch), kPlaneBytes)) {
        showMessage(ws.platform.messenger, msg::kRawPixelsNotWritten);
        return RawSaveResult::PixelsShort;
    }
    // The planes go in the order that kFilePlaneOrder reads them back. 3,489,290 bytes in all,
    // which layoutForLength takes as RawColour16.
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
        // Example: neighbours 1000 and 1003 give 2003 / 2 = 1001. The sum is taken as int, so two
        // values of 65535 give 65535 without wrapping.
        block[2 * i] = static_cast<std::uint8_t>(v);
        block[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // The result has the RawHeader length, so it loads back as an unbinned raw file.
    if (!out.write("FLATFL    ", kRawHeaderBytes) || !out.write(block, kPlaneBytes) || !out.commit())
        return FlatSaveResult::Failed;
    return FlatSaveResult::Ok;
}

}  // namespace vesperin

#include "cli/image_output.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "core/display_stretch.h"
#include "core/messages.h"
#include "files/display_bitmap.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"

namespace vesperin::cli {

namespace {

enum class Target { Raw, Flat, Fits, FitsUnsigned, FitsAsLoaded, Tiff, Tiff16, Bmp };

const std::map<std::string, Target> kTargets = {
    {"raw", Target::Raw},   {"flat", Target::Flat},     {"fits", Target::Fits}, {"fits-unsigned", Target::FitsUnsigned},
    {"tiff", Target::Tiff}, {"tiff16", Target::Tiff16}, {"bmp", Target::Bmp},
};

Target targetForExtension(const std::string& out) {
    std::string ext = std::filesystem::path(out).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".fit" || ext == ".fits") return Target::FitsAsLoaded;
    if (ext == ".tif" || ext == ".tiff") return Target::Tiff;
    if (ext == ".bmp") return Target::Bmp;
    return Target::Raw;
}

// The display bitmap of the image as the display refresh makes it: the
// 24-bit colour display of a colour image, else the grey bitmap at the
// image's own size.
bool writeDisplayBitmap(Workspace& ws, const std::string& out) {
    BitmapResult result;
    if (ws.image.colourImage) {
        result = writeColourDisplayBitmap(ws, out);
    } else {
        reduceToDisplay(ws);
        if (ws.display.displayStretch) {
            scanDisplayRange(ws);
            applyDisplayStretch(ws);
        }
        result = writeGreyBitmap(out, ws.images.displayBuffer.data(), ws.geometry.width, ws.geometry.height,
                                 displayGreyLevels(ws));
    }
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result == BitmapResult::Ok;
}

}  // namespace

int writeImageForCli(Workspace& ws, FitsFields& fits, const std::string& out, const std::optional<std::string>& to,
                     std::ostream& err) {
    Target target = targetForExtension(out);
    if (to) {
        auto it = kTargets.find(*to);
        if (it == kTargets.end()) {
            err << "vesperin-cli: unknown format '" << *to << "' for --to (one of " << kOutputFormats << ")\n";
            return 2;
        }
        target = it->second;
    }
    bool ok = false;
    switch (target) {
        case Target::Raw: return saveRawFile(ws, out) == RawSaveResult::Ok ? 0 : 1;
        case Target::Flat:
            if (saveFlatFile(ws, out, ws.image.colourImage) == FlatSaveResult::Ok) return 0;
            showMessage(ws.platform.messenger, msg::kRawNotSaved);
            return 1;
        case Target::Bmp: return writeDisplayBitmap(ws, out) ? 0 : 1;
        case Target::Fits:
        case Target::FitsUnsigned:
            ws.settings.fitsUnsignedInteger = target == Target::FitsUnsigned;
            [[fallthrough]];
        case Target::FitsAsLoaded:
            ok = writeFits(ws, fits, out, ws.image.colourImage) == FitsWriteResult::Ok;
            break;
        case Target::Tiff:
        case Target::Tiff16:
            ok = saveTiffFile(ws, out, target == Target::Tiff16) == TiffResult::Ok;
            break;
    }
    if (!ok) showMessage(ws.platform.messenger, msg::kImageFileNotCreated);
    return ok ? 0 : 1;
}

}  // namespace vesperin::cli

/*
 * Writes the workspace's image to a file for the tool's commands. An output name and an optional
 * --to name are resolved to a Target: either from kTargets, or from the extension's Kind when --to
 * is absent. outputFormatProblem checks that the name and the format agree. writeImageForCli calls
 * it first, and only then looks up kTargets with at, which therefore never meets an unknown name.
 * Each Target is then sent to its writer, and a failed write shows one of the system's messages.
 */
#include "cli/image_output.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "core/display_stretch.h"
#include "core/messages.h"
#include "files/display_bitmap.h"
#include "files/fits_file.h"
#include "files/fits_standard_writer.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"

namespace vesperin::cli {

namespace {

// FitsAsLoaded has no entry in kTargets; only a FITS extension without --to selects it.
enum class Target { Raw, Flat, Fits, FitsUnsigned, FitsAsLoaded, FitsStandard, FitsFloat, Tiff, Tiff16, Bmp };

// The kinds of file an extension can name; a --to format must be of the same kind.
enum class Kind { Raw, Fits, Tiff, Bitmap, NotWritten };

// The keys are the same as the names listed in kOutputFormats.
const std::map<std::string, Target> kTargets = {
    {"raw", Target::Raw},
    {"flat", Target::Flat},
    {"fits", Target::Fits},
    {"fits-unsigned", Target::FitsUnsigned},
    {"fits-standard", Target::FitsStandard},
    {"fits-float", Target::FitsFloat},
    {"tiff", Target::Tiff},
    {"tiff16", Target::Tiff16},
    {"bmp", Target::Bmp},
};

std::string extensionOf(const std::string& out) {
    // The extension keeps its dot and is lowercased, so "M31.FITS" gives ".fits"; a name without
    // an extension gives an empty text.
    std::string ext = std::filesystem::path(out).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

Kind kindOfExtension(const std::string& ext) {
    if (ext == ".fit" || ext == ".fits" || ext == ".fts") return Kind::Fits;
    if (ext == ".tif" || ext == ".tiff") return Kind::Tiff;
    if (ext == ".bmp") return Kind::Bitmap;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif") return Kind::NotWritten;
    // Every other extension, and no extension at all, counts as a raw file.
    return Kind::Raw;
}

Kind kindOf(Target t) {
    switch (t) {
        case Target::Raw:
        case Target::Flat:
            return Kind::Raw;
        case Target::Tiff:
        case Target::Tiff16:
            return Kind::Tiff;
        case Target::Bmp:
            return Kind::Bitmap;
        // This covers Fits, FitsUnsigned, FitsAsLoaded, FitsStandard and FitsFloat.
        default:
            return Kind::Fits;
    }
}

// NotWritten extensions fall to Raw here, but outputFormatProblem has already refused them.
Target targetForExtension(const std::string& out) {
    switch (kindOfExtension(extensionOf(out))) {
        case Kind::Fits:
            return Target::FitsAsLoaded;
        case Kind::Tiff:
            return Target::Tiff;
        case Kind::Bitmap:
            return Target::Bmp;
        default:
            return Target::Raw;
    }
}

// The display bitmap of the image as the display refresh makes it: the
// 24-bit colour display of a colour image, else the grey bitmap at the
// image's own size.
bool writeDisplayBitmap(Workspace& ws, const std::string& out) {
    BitmapResult result;
    if (ws.image.colourImage) {
        result = writeColourDisplayBitmap(ws, out);
    } else {
        // The grey path fills the display buffer, and stretches it when the display stretch is on,
        // before writing it.
        reduceToDisplay(ws);
        if (ws.display.displayStretch) {
            scanDisplayRange(ws);
            applyDisplayStretch(ws);
        }
        result = writeGreyBitmap(out, ws.images.displayBuffer.data(), ws.geometry.width, ws.geometry.height,
                                 displayGreyLevels(ws));
    }
    // A nonzero message number means there is something to show.
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result == BitmapResult::Ok;
}

}  // namespace

std::string outputFormatProblem(const std::string& out, const std::optional<std::string>& to) {
    const std::string ext = extensionOf(out);
    const Kind named = kindOfExtension(ext);
    // These extensions are refused whether or not --to is given.
    if (named == Kind::NotWritten)
        return out + ": " + ext + " files are read, not written; write .fits, .tif, .bmp or a raw file";
    // Without --to the extension alone decides, and any remaining extension is acceptable.
    if (!to) return {};
    auto it = kTargets.find(*to);
    if (it == kTargets.end()) return "unknown format '" + *to + "' for --to (one of " + kOutputFormats + ")";
    // A raw file has no extension of its own: any name that names no other kind will do.
    if (kindOf(it->second) != named && !(named == Kind::Raw))
        return out + ": the extension " + ext + " names another kind of file than --to " + *to;
    // For example, "frame.dat" with --to fits is refused because ".dat" is a non-empty extension,
    // while "frame" with --to fits is accepted.
    if (named == Kind::Raw && kindOf(it->second) != Kind::Raw && !ext.empty())
        return out + ": the extension " + ext + " does not name a " + *to + " file";
    return {};
}

int writeImageForCli(Workspace& ws, FitsFields& fits, const std::string& out, const std::optional<std::string>& to,
                     std::ostream& err) {
    if (const std::string problem = outputFormatProblem(out, to); !problem.empty()) {
        err << "vesperin-cli: " << problem << "\n";
        return 2;
    }
    // The at lookup cannot throw here, because unknown --to names were refused above.
    const Target target = to ? kTargets.at(*to) : targetForExtension(out);
    bool ok = false;
    switch (target) {
        // A failed raw save shows no message from this function.
        case Target::Raw: return saveRawFile(ws, out) == RawSaveResult::Ok ? 0 : 1;
        case Target::Flat:
            if (saveFlatFile(ws, out, ws.image.colourImage) == FlatSaveResult::Ok) return 0;
            showMessage(ws.platform.messenger, msg::kRawNotSaved);
            return 1;
        case Target::Bmp: return writeDisplayBitmap(ws, out) ? 0 : 1;
        case Target::Fits:
        case Target::FitsUnsigned:
            // The unsigned choice is stored in the workspace settings, so it stays after the
            // write; FitsAsLoaded keeps whatever the settings already held.
            ws.settings.fitsUnsignedInteger = target == Target::FitsUnsigned;
            [[fallthrough]];
        case Target::FitsAsLoaded:
            ok = writeFits(ws, fits, out, ws.image.colourImage) == FitsWriteResult::Ok;
            break;
        case Target::FitsStandard:
        case Target::FitsFloat:
            // Standard FITS is written with either 32-bit float or 16-bit integer samples.
            ok = writeStandardFits(ws, fits, out,
                                   target == Target::FitsFloat ? StandardFitsSample::Float32
                                                               : StandardFitsSample::Integer16) == FitsWriteResult::Ok;
            break;
        case Target::Tiff:
        case Target::Tiff16:
            // The flag is true only for tiff16, giving 16-bit samples; the other case writes 8-bit
            // TIFF.
            ok = saveTiffFile(ws, out, target == Target::Tiff16) == TiffResult::Ok;
            break;
    }
    // Failed FITS and TIFF writes share one message.
    if (!ok) showMessage(ws.platform.messenger, msg::kImageFileNotCreated);
    return ok ? 0 : 1;
}

}  // namespace vesperin::cli

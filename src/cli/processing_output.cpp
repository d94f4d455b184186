#include <algorithm>
#include <cctype>
#include <map>
#include <unistd.h>

#include "cli/processing_cli.h"
#include "core/display_pipeline.h"
#include "core/messages.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"

namespace vesperin::cli {

namespace {

enum class Target { Raw, Flat, Fits, FitsUnsigned, Tiff, Tiff16, Bmp, FitsAsLoaded };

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

}  // namespace

void refreshForCli(Workspace& ws) {
    reduceToDisplay(ws);
    ws.display.displayBlackLevel = backgroundLevel(ws);
}

int writeImageForCli(Workspace& ws, FilesState& files, const std::string& out, const std::optional<std::string>& to,
                     std::ostream& err) {
    Target target = targetForExtension(out);
    if (to) {
        auto it = kTargets.find(*to);
        if (it == kTargets.end()) {
            err << "vesperin-cli: unknown format '" << *to << "' for --to\n";
            return 2;
        }
        target = it->second;
    }
    bool ok = false;
    switch (target) {
        case Target::Raw: return saveRawFile(ws, out) == RawSaveResult::Ok ? 0 : 1;
        case Target::Flat:
            if (saveFlatFile(ws, out, ws.image.colourImage) == FlatSaveResult::Ok) return 0;
            showMessage(ws.platform.messenger, 17);
            return 1;
        case Target::Bmp: {
            reduceToDisplay(ws);
            if (ws.display.displayStretch) {
                scanDisplayRange(ws);
                applyDisplayStretch(ws);
            }
            const BitmapResult result =
                writeGreyBitmap(out, ws.images.displayBuffer.data(), kFullWidth, kFullHeight, displayGreyLevels(ws));
            if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
            return result == BitmapResult::Ok ? 0 : 1;
        }
        case Target::Fits:
        case Target::FitsUnsigned:
            ws.settings.fitsUnsignedInteger = target == Target::FitsUnsigned;
            [[fallthrough]];
        case Target::FitsAsLoaded:
            ok = writeFits(ws, files.fits, out, ws.image.colourImage) == FitsWriteResult::Ok;
            break;
        case Target::Tiff:
        case Target::Tiff16:
            ok = writeTiff(ws, out, ws.image.colourImage, target == Target::Tiff16) == TiffResult::Ok;
            break;
    }
    if (!ok) showMessage(ws.platform.messenger, 29);
    return ok ? 0 : 1;
}

ConsoleProgress::ConsoleProgress(std::ostream& out) : out_(out), terminal_(::isatty(STDERR_FILENO) != 0) {}

void ConsoleProgress::begin(const std::string& title) { title_ = title; }

void ConsoleProgress::step(int done, int total) {
    if (!terminal_ || total <= 0) return;
    out_ << '\r' << title_ << ' ' << std::min(100, 100 * done / total) << '%' << std::flush;
}

void ConsoleProgress::end() {
    if (terminal_) out_ << '\r' << title_ << " 100%\n" << std::flush;
}

}  // namespace vesperin::cli

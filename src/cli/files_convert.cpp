#include <algorithm>
#include <cctype>
#include <map>

#include "cli/files_cli.h"
#include "core/display_pipeline.h"
#include "core/messages.h"
#include "files/fits_file.h"
#include "files/hot_pixels.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"

namespace vesperin::cli {

namespace {

enum class Target { Raw, Flat, Fits, FitsUnsigned, Tiff, Tiff16, Bmp };

const std::map<std::string, Target> kTargets = {
    {"raw", Target::Raw},   {"flat", Target::Flat},     {"fits", Target::Fits}, {"fits-unsigned", Target::FitsUnsigned},
    {"tiff", Target::Tiff}, {"tiff16", Target::Tiff16}, {"bmp", Target::Bmp},
};

// Without --to the extension decides; FITS then keeps the format the image came in.
std::optional<Target> targetForExtension(const std::string& out) {
    std::string ext = std::filesystem::path(out).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".fit" || ext == ".fits") return std::nullopt;
    if (ext == ".tif" || ext == ".tiff") return Target::Tiff;
    if (ext == ".bmp") return Target::Bmp;
    return Target::Raw;
}

// The grey display bitmap of the image, as the display refresh makes it.
bool writeDisplayBitmap(Workspace& ws, const std::string& out) {
    reduceToDisplay(ws);
    if (ws.display.displayStretch) {
        scanDisplayRange(ws);
        applyDisplayStretch(ws);
    }
    const BitmapResult result =
        writeGreyBitmap(out, ws.images.displayBuffer.data(), kFullWidth, kFullHeight, displayGreyLevels(ws));
    if (int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result == BitmapResult::Ok;
}

bool write(Workspace& ws, FilesState& files, Target target, const std::string& out) {
    bool ok = false;
    switch (target) {
        case Target::Raw: return saveRawFile(ws, out) == RawSaveResult::Ok;
        case Target::Bmp: return writeDisplayBitmap(ws, out);
        case Target::Flat:
            if (saveFlatFile(ws, out, ws.image.colourImage) == FlatSaveResult::Ok) return true;
            showMessage(ws.platform.messenger, 17);
            return false;
        case Target::Fits:
        case Target::FitsUnsigned:
            ws.settings.fitsUnsignedInteger = target == Target::FitsUnsigned;
            ok = writeFits(ws, files.fits, out, ws.image.colourImage) == FitsWriteResult::Ok;
            break;
        case Target::Tiff:
        case Target::Tiff16:
            ok = writeTiff(ws, out, ws.image.colourImage, target == Target::Tiff16) == TiffResult::Ok;
            break;
    }
    if (!ok) showMessage(ws.platform.messenger, 29);
    return ok;
}

}  // namespace

int runConvert(const Args& args) {
    CliContext ctx(args);
    if (args.positional.size() != 2) {
        ctx.err() << "usage: vesperin-cli convert IN OUT [--to raw|flat|fits|fits-unsigned|tiff|tiff16|bmp] "
                     "[--hot-pixel-map MAP] [--root DIR]\n";
        return 2;
    }
    std::optional<Target> target;
    bool fitsAsLoaded = false;
    if (auto to = args.value("--to")) {
        auto it = kTargets.find(*to);
        if (it == kTargets.end()) {
            ctx.err() << "vesperin-cli: unknown format '" << *to << "' for --to\n";
            return 2;
        }
        target = it->second;
    } else {
        target = targetForExtension(args.positional[1]);
        fitsAsLoaded = !target;
    }
    if (!ctx.loadSettings()) return 1;
    Workspace& ws = ctx.workspace();
    FilesState files;
    if (!loadImageForCli(ctx, files, args.positional[0])) return 1;
    if (auto map = args.value("--hot-pixel-map")) {
        if (loadHotPixelMap(ws, files.hotPixels, *map) != HotPixelLoadResult::Loaded) return 1;
        applyHotPixelMap(ws, files.hotPixels);
    }
    if (fitsAsLoaded) {
        const bool ok = writeFits(ws, files.fits, args.positional[1], ws.image.colourImage) == FitsWriteResult::Ok;
        if (!ok) showMessage(ws.platform.messenger, 29);
        return ok ? 0 : 1;
    }
    return write(ws, files, *target, args.positional[1]) ? 0 : 1;
}

int runHotPixels(const Args& args) {
    CliContext ctx(args);
    auto thresholdText = args.value("--threshold");
    if (args.positional.size() != 2 || !thresholdText) {
        ctx.err() << "usage: vesperin-cli hotpixels DARK MAP --threshold N [--root DIR]\n";
        return 2;
    }
    auto threshold = parseWholeNumber(*thresholdText);
    if (!threshold || *threshold < kHotPixelThresholdMin || *threshold > kHotPixelThresholdMax) {
        ctx.err() << "vesperin-cli: the threshold must be a whole number from " << kHotPixelThresholdMin << " to "
                  << kHotPixelThresholdMax << "\n";
        return 2;
    }
    if (!ctx.loadSettings()) return 1;
    Workspace& ws = ctx.workspace();
    FilesState files;
    if (!loadImageForCli(ctx, files, args.positional[0])) return 1;
    files.hotPixels.threshold = static_cast<int>(*threshold);
    if (calculateHotPixelMap(ws, files.hotPixels) != HotPixelScan::Complete) return 1;
    if (saveHotPixelMapTo(ws, args.positional[1]) != HotPixelSaveResult::Ok) return 1;
    ctx.out() << ws.images.hotPixelCount << " hot pixels at or above " << *threshold << " written to "
              << args.positional[1] << "\n";
    return 0;
}

}  // namespace vesperin::cli

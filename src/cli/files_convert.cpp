/*
 * Runs the convert and hotpixels commands. Each one builds a context, loads the settings and the
 * input image, and then either writes the image in another format or scans it against a threshold
 * and saves the hot pixel map it finds. Convert can apply a hot pixel map before writing. Both
 * exit with 2 on a usage error and with 1 when the image does not load.
 */
#include "cli/files_cli.h"
#include "cli/image_output.h"
#include "files/hot_pixels.h"

namespace vesperin::cli {

int runConvert(const Args& args) {
    CliContext ctx(args);
    if (args.positional.size() != 2) {
        printUsage(ctx.err(), "convert");
        return 2;
    }
    ctx.loadSettings();  // a failure is reported; the defaults then stand, as in the program
    Workspace& ws = ctx.workspace();
    FilesState files;
    if (!loadImageForCli(ctx, files, args.positional[0])) return 1;
    // The map is loaded and applied before writing, so OUT carries the corrected pixels. If the
    // map fails to load, the command returns 1 and nothing is written.
    if (auto map = args.value("--hot-pixel-map")) {
        if (loadHotPixelMap(ws, files.hotPixels, *map) != HotPixelLoadResult::Loaded) return 1;
        applyHotPixelMap(ws, files.hotPixels);
    }
    return writeImageForCli(ws, files.fits, args.positional[1], args.value("--to"), ctx.err());
}

int runHotPixels(const Args& args) {
    CliContext ctx(args);
    auto thresholdText = args.value("--threshold");
    if (args.positional.size() != 2 || !thresholdText) {
        printUsage(ctx.err(), "hotpixels");
        return 2;
    }
    auto threshold = parseWholeNumber(*thresholdText);
    // The threshold is checked before any settings or files are read, so a value such as "abc", or
    // one outside the range, exits with 2 and nothing is loaded.
    if (!threshold || *threshold < kHotPixelThresholdMin || *threshold > kHotPixelThresholdMax) {
        ctx.err() << "vesperin-cli: the threshold must be a whole number from " << kHotPixelThresholdMin << " to "
                  << kHotPixelThresholdMax << "\n";
        return 2;
    }
    ctx.loadSettings();  // a failure is reported; the defaults then stand, as in the program
    Workspace& ws = ctx.workspace();
    FilesState files;
    if (!loadImageForCli(ctx, files, args.positional[0])) return 1;
    // The range check above bounds the value, so the cast to int keeps it unchanged.
    files.hotPixels.threshold = static_cast<int>(*threshold);
    if (calculateHotPixelMap(ws, files.hotPixels) != HotPixelScan::Complete) return 1;
    if (saveHotPixelMapTo(ws, args.positional[1]) != HotPixelSaveResult::Ok) return 1;
    // The count printed is the one the scan left in the workspace.
    ctx.out() << ws.images.hotPixelCount << " hot pixels at or above " << *threshold << " written to "
              << args.positional[1] << "\n";
    return 0;
}

}  // namespace vesperin::cli

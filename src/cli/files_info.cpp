/*
 * Prints a description of one image file for the info command. runInfo takes exactly one path and
 * loads the settings. It reads the file's length through a short-lived FileReader, then loads the
 * file into the workspace with loadImageFile. A hot pixel map reports only its entry count. An
 * image reports its layout, size, flags and the minimum, maximum and mean of the raw plane, and of
 * each colour plane for a colour image. FITS layouts add the header fields and the numbered
 * processing history. It exits 0 on success, 1 on a load failure and 2 on bad usage.
 */
#include <algorithm>
#include <cstdio>

#include "cli/files_cli.h"
#include "files/file_reader.h"
#include "files/raw_file.h"

namespace vesperin::cli {

namespace {
// The long texts come back padded to whole cards.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Only trailing spaces are removed; leading spaces stay, and an all-space text becomes empty.
    return text;
}

struct PlaneStatistics {
    // Starting at the highest 16-bit value lets the first pixel replace it; with no pixels the
    // extremes stay at 65535 and 0.
    std::uint16_t minimum = 65535;
    std::uint16_t maximum = 0;
    std::string mean;  // two decimals
};

// Over the image at its size (a binned 2x2 frame is 376 x 290).
PlaneStatistics statisticsOf(const Plane16& plane, std::size_t pixels) {
    PlaneStatistics s;
    // 64 bits hold the total: 376 x 290 = 109040 pixels at 65535 each is about 7.1e9, past what 32
    // bits can hold.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        s.minimum = std::min(s.minimum, plane[i]);
        s.maximum = std::max(s.maximum, plane[i]);
        sum += plane[i];
    }
    char mean[32];
    // For example, a sum of 300 over 4 pixels gives the text "75.00".
    std::snprintf(mean, sizeof mean, "%.2f", static_cast<double>(sum) / static_cast<double>(pixels));
    s.mean = mean;
    return s;
}
}  // namespace

// How a file is recognised and what it holds.
int runInfo(const Args& args) {
    CliContext ctx(args);
    // Anything other than one positional path prints this command's usage and exits 2.
    if (args.positional.size() != 1) {
        printUsage(ctx.err(), "info");
        return 2;
    }
    ctx.loadSettings();  // a failure is reported; the defaults then stand, as in the program
    const std::string& path = args.positional[0];
    FilesState files;
    Workspace& ws = ctx.workspace();
    std::uint64_t length = 0;
    {
        FileReader probe(path);
        length = probe.length();
    }
    const LoadOutcome outcome = loadImageFile(ws, files, path, ws.images.rawFrameBuffer);
    std::ostream& out = ctx.out();
    // A hot pixel map has no image planes, so its count is all that is printed.
    if (outcome.status == LoadStatus::HotPixelMap) {
        out << "file: " << path << "\nlength: " << length << " bytes\nlayout: hot pixel map\nentries: "
            << ws.images.hotPixelCount << "\n";
        return 0;
    }
    // Every status other than Image and HotPixelMap is reported as a failure.
    if (outcome.status != LoadStatus::Image) {
        reportLoadFailure(ctx, path, outcome);
        return 1;
    }

    // Both sides are widened before multiplying, so the pixel count is computed in size_t.
    const std::size_t pixels =
        static_cast<std::size_t>(ws.geometry.width) * static_cast<std::size_t>(ws.geometry.height);
    const PlaneStatistics raw = statisticsOf(ws.images.rawFrameBuffer, pixels);
    out << "file: " << path << "\nlength: " << length << " bytes\nlayout: " << layoutName(outcome.layout)
        << "\nsize: " << ws.geometry.width << " x " << ws.geometry.height
        << "\nbinned: " << (ws.image.binnedFrame ? "yes" : "no")
        << "\ncolour: " << (ws.image.colourImage ? "yes" : "no") << "\nminimum: " << raw.minimum
        << "\nmaximum: " << raw.maximum << "\nmean: " << raw.mean << "\n";
    if (ws.image.colourImage) {
        // The planes in the order red, green, blue, as the files hold them.
        for (auto [name, plane] : {std::pair{"red", kRed}, {"green", kGreen}, {"blue", kBlue}}) {
            const PlaneStatistics p = statisticsOf(ws.images.colourPlanes[plane], pixels);
            out << name << " minimum: " << p.minimum << "\n"
                << name << " maximum: " << p.maximum << "\n"
                << name << " mean: " << p.mean << "\n";
        }
    }
    // The observer-side fields come from the loaded settings; the per-frame fields come from the
    // FitsFields that the load was given.
    if (isFitsLayout(outcome.layout) || outcome.layout == FileLayout::StandardFits) {
        const SettingsRecord& s = ws.settings;
        const FitsFields& f = files.fits;
        out << "OBJECT: " << s.fitsObject << "\nTELESCOP: " << s.fitsTelescope << "\nINSTRUME: " << s.fitsInstrument
            << "\nOBSERVER: " << s.fitsObserver << "\nORIGIN: " << s.fitsOrigin << "\nDATE-OBS: " << f.dateObs
            << "\nTIME-OBS: " << f.timeObs << "\nFILTER: " << f.filter << "\nEXPTIME: " << f.exposureSeconds
            << "\nFOCALLEN: " << f.focalLength << "\nAPERTURE: " << f.aperture << "\nPIXWIDTH: " << f.pixelWidth
            << "\nPIXHEIGH: " << f.pixelHeight
            << "\nunsigned integer format: " << (s.fitsUnsignedInteger ? "yes" : "no") << "\nHISTORY text: "
            << trimmed(s.fitsHistory) << "\nCOMMENT text: " << trimmed(s.fitsComment) << "\n";
        // History lines are numbered from 1 for display.
        for (int i = 0; i < ws.image.processingHistory.used(); ++i)
            out << "history " << (i + 1) << ": " << ws.image.processingHistory.line(i) << "\n";
    }
    return 0;
}

}  // namespace vesperin::cli

/*
 * Turns a camera command's arguments into one CaptureArgs and writes the captured frame. Each
 * check prints one line on the given stream and returns nullopt, so the caller stops before
 * touching the camera. The simulator settings rely on the two strict number parsers, and
 * writeCapturedFrame dates the file from the moment it is called.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "cli/camera_cli.h"
#include "cli/image_output.h"
#include "core/settings_letters.h"
#include "files/fits_commands.h"
#include "sim/simulated_faults.h"

namespace vesperin::cli {

std::optional<double> parseReal(const std::string& text) {
    double v = 0;
    // from_chars takes no leading spaces or plus sign, and the whole text must be consumed: "2.5x"
    // stops at x and is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "nan" would pass every range check below, "inf" means nothing here.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long> parseNumberIn(const std::string& text, long lo, long hi) {
    long v = 0;
    // An empty text, a value too large for long, or trailing text all fail; with lo 1 and hi
    // 32767, "32768" and "0" are refused but "7" passes.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

namespace {

const std::map<std::string, ReadoutMode> kModes = {
    {"binned2x2", ReadoutMode::Binned2x2},
    {"binned2x1", ReadoutMode::Binned2x1},
    {"progressive", ReadoutMode::HighResProgressive},
    {"interlaced", ReadoutMode::HighResInterlaced},
};

}  // namespace

std::optional<sim::SimulatorConfig> simulatorConfigFrom(const Args& args, std::ostream& err) {
    sim::SimulatorConfig c;
    if (auto s = args.value("--sim-seed")) {
        // The seed is read as a long within the int range and widened to the 64-bit seed, so it is
        // never negative.
        auto v = parseNumberIn(*s, 0, 2147483647);
        if (!v) {
            err << "vesperin-cli: --sim-seed takes a whole number from 0 to 2147483647\n";
            return std::nullopt;
        }
        c.seed = static_cast<std::uint64_t>(*v);
    }
    if (auto s = args.value("--sim-drift")) {
        // The value splits at the first comma: "1.5,-2" gives 1.5 and -2, "1.5" alone leaves both
        // unset, and "1,2,3" fails on "2,3".
        auto comma = s->find(',');
        std::optional<double> x, y;
        if (comma != std::string::npos) {
            x = parseReal(s->substr(0, comma));
            y = parseReal(s->substr(comma + 1));
        }
        if (!x || !y || std::abs(*x) > 100 || std::abs(*y) > 100) {
            err << "vesperin-cli: --sim-drift takes X,Y in pixels per second (each -100 to 100)\n";
            return std::nullopt;
        }
        c.mount.driftRa = *x;
        c.mount.driftDec = *y;
    }
    if (auto s = args.value("--sim-seeing")) {
        auto v = parseReal(*s);
        if (!v || *v < 0.5 || *v > 30) {
            err << "vesperin-cli: --sim-seeing takes the star width in pixels, 0.5 to 30\n";
            return std::nullopt;
        }
        c.seeingFwhm = *v;
    }
    c.covered = args.has("--sim-covered");
    // Each --sim-fault occurrence is parsed into the one fault set in turn; the first bad text
    // ends parsing and prints the list of known faults.
    for (const std::string& text : args.values("--sim-fault")) {
        sim::FaultParseResult r = sim::parseFaults(text, c.faults);
        if (!r.ok()) {
            err << "vesperin-cli: --sim-fault: " << sim::faultParseErrorText(r) << "; the faults are:\n"
                << sim::faultsHelp();
            return std::nullopt;
        }
    }
    return c;
}

std::optional<CaptureArgs> parseCaptureArgs(const Args& args, CameraHead head, std::ostream& err) {
    const char* command = head == CameraHead::Main ? "capture" : "guider-capture";
    if (args.positional.size() != 1) {
        printUsage(err, command);
        return std::nullopt;
    }
    CaptureArgs parsed;
    parsed.out = args.positional[0];
    // The output's name must agree with what is written, before anything is exposed.
    if (head == CameraHead::Main) {
        parsed.to = args.value("--to");
        if (const std::string problem = outputFormatProblem(parsed.out.string(), parsed.to); !problem.empty()) {
            err << "vesperin-cli: " << problem << "\n";
            return std::nullopt;
        }
    } else if (const std::string ext = parsed.out.extension().string();
               !ext.empty() && ext != ".bmp" && ext != ".BMP") {
        // A name with no extension passes, as does .bmp or .BMP; "frame.Bmp" or "frame.fits" is
        // refused.
        err << "vesperin-cli: " << parsed.out.string() << ": guider-capture writes the guider bitmap; name it .bmp\n";
        return std::nullopt;
    }
    if (auto m = args.value("--mode")) {
        auto it = kModes.find(*m);
        // The guider takes no readout mode, so even a known name is reported as unknown for it.
        if (head != CameraHead::Main || it == kModes.end()) {
            err << "vesperin-cli: unknown readout mode '" << *m << "'\n";
            printUsage(err, command);
            return std::nullopt;
        }
        parsed.exposure.mode = it->second;
    }
    if (auto u = args.value("--unit")) {
        // The guider refuses q, so "--unit q" on guider-capture fails, and so does any value
        // longer than one letter, such as "ss".
        const std::string allowed = head == CameraHead::Main ? "qhts" : "hts";
        if (u->size() != 1 || allowed.find((*u)[0]) == std::string::npos) {
            err << "vesperin-cli: "
                << (head == CameraHead::Main ? "--unit takes q, h, t or s" : "--unit takes h, t or s for the guider")
                << "\n";
            return std::nullopt;
        }
        parsed.exposure.exposure.unit = exposureUnitFromLetter((*u)[0]).value_or(ExposureUnit::Seconds);
    }
    if (auto c = args.value("--count")) {
        // Counts run from 1 to 32767; when --count is absent, the request keeps its own default
        // count.
        auto v = parseNumberIn(*c, 1, 32767);
        if (!v) {
            err << "vesperin-cli: --count " << *c << " is out of range: a whole number from 1 to 32767\n";
            return std::nullopt;
        }
        parsed.exposure.exposure.count = static_cast<int>(*v);
    }
    // --dark is ignored, not refused, on guider-capture.
    parsed.dark = head == CameraHead::Main && args.has("--dark");
    // The simulator settings are checked even without --simulator, so a bad --sim-seeing fails
    // either way; only faults require the simulated camera.
    auto config = simulatorConfigFrom(args, err);
    if (!config) return std::nullopt;
    parsed.devices.simulation = *config;
    parsed.devices.simulator = args.has("--simulator") || simulatorRequestedByEnvironment();
    if (config->faults.any() && !parsed.devices.simulator) {
        err << "vesperin-cli: --sim-fault needs the simulated camera (--simulator)\n";
        return std::nullopt;
    }
    return parsed;
}

FrameWriteResult writeCapturedFrame(Workspace& ws, const std::filesystem::path& out, double exposureSeconds,
                                    const std::optional<std::string>& to) {
    FilesState files;
    files.fits.exposureSeconds = exposureSeconds;
    // The exposure has just ended: it started its length ago.
    const std::time_t end = std::time(nullptr);
    // The start is the end less the exposure cut to whole seconds: a 2.7-second exposure ending at
    // time T starts at T-2.
    setObservationTime(files.fits, end - static_cast<std::time_t>(exposureSeconds), end);
    return writeImageForCli(ws, files.fits, out.string(), to, std::cerr) == 0 ? FrameWriteResult::Ok
                                                                              : FrameWriteResult::Failed;
}

}  // namespace vesperin::cli

#include <charconv>
#include <cstdlib>
#include <ctime>

#include "camera/camera_system.h"
#include "cli/camera_cli.h"
#include "cli/image_output.h"
#include "files/fits_commands.h"

namespace vesperin::cli {

namespace {

std::optional<double> parseReal(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

bool exposureUnit(const Args& args, const std::string& allowed, const char* message, char& unit, std::ostream& err) {
    if (auto u = args.value("--unit")) {
        if (u->size() != 1 || allowed.find((*u)[0]) == std::string::npos) {
            err << "vesperin-cli: " << message << "\n";
            return false;
        }
        unit = (*u)[0];
    }
    return true;
}

bool simulatorSwitchedOn(const Args& args) { return args.has("--simulator") || simulatorRequestedByEnvironment(); }

std::optional<long> parseNumberIn(const std::string& text, long lo, long hi) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<sim::SimulatorConfig> simulatorConfigFrom(const Args& args, std::ostream& err) {
    sim::SimulatorConfig c;
    if (auto s = args.value("--sim-seed")) {
        auto v = parseNumberIn(*s, 0, 2147483647);
        if (!v) {
            err << "vesperin-cli: --sim-seed takes a whole number from 0 to 2147483647\n";
            return std::nullopt;
        }
        c.seed = static_cast<std::uint64_t>(*v);
    }
    if (auto s = args.value("--sim-drift")) {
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
    return c;
}

FrameWriteResult writeCapturedFrame(Workspace& ws, const std::filesystem::path& out, double exposureSeconds) {
    FilesState files;
    files.fits.exposureSeconds = exposureSeconds;
    const std::time_t now = std::time(nullptr);
    setObservationTime(files.fits, now, now);
    return writeImageForCli(ws, files.fits, out.string(), std::nullopt, std::cerr) == 0 ? FrameWriteResult::Ok
                                                                                         : FrameWriteResult::Failed;
}

}  // namespace vesperin::cli

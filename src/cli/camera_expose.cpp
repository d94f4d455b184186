// vesperin-cli expose: the acquisition loop of the camera interface command,
// with the choices of the camera dialog given as options. One line per
// finished frame; Ctrl+C is the abort input (a key press in the window).

#include "cli/camera_expose.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "acquisition/camera_interface.h"
#include "cli/camera_cli.h"
#include "cli/image_output.h"
#include "core/messages.h"
#include "core/paths.h"
#include "cli/colour_options.h"
#include "core/settings_file.h"
#include "core/system_platform.h"
#include "files/fits_commands.h"

namespace vesperin::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int) { interrupted = 1; }

// Ctrl+C stands for the key press that aborts a run in the window.
class InterruptEvents : public EventPump {
public:
    InterruptEvents() { previous_ = std::signal(SIGINT, noteInterrupt); }
    ~InterruptEvents() override { std::signal(SIGINT, previous_); }
    void processPending() override {}
    bool abortRequested() override {
        if (!interrupted) return false;
        interrupted = 0;
        return true;
    }

private:
    void (*previous_)(int) = SIG_DFL;
};

class ExposeView : public AcquisitionView {
public:
    explicit ExposeView(std::ostream& out) : out_(out) {}
    void frameFinished(const FrameReport& report) override { out_ << exposeReportLine(report) << std::endl; }

private:
    std::ostream& out_;
};

std::optional<ExposeArgs> fail(std::ostream& err, const std::string& text) {
    err << "vesperin-cli: " << text << "\n";
    return std::nullopt;
}

}  // namespace

std::string exposeReportLine(const FrameReport& report) {
    char text[400];
    const StarMeasurement& s = report.star;
    std::snprintf(text, sizeof text,
                  "run %d frame %d: %s, exposure %lld ms (%.3f s in the image), peak %u at x %u y %u, background %u, "
                  "width %u",
                  report.run, report.frame, readoutModeName(report.mode), static_cast<long long>(report.exposureMs),
                  report.exposureSeconds, s.peak, s.peakX, s.peakY, s.background, s.width);
    std::string line = text;
    if (report.savedFile)
        line += report.saveFailed ? ", not saved (" + report.savedPath.string() + ")"
                                  : ", saved " + report.savedPath.string();
    return line;
}

std::optional<ExposeArgs> parseExposeArgs(const Args& args, std::ostream& err) {
    if (!args.positional.empty()) {
        printUsage(err, "expose");
        return std::nullopt;
    }
    // The exposure, the readout mode and the simulator are read as capture reads
    // them; minutes are the loop's own unit.
    Args camera = args;
    camera.positional = {"-"};
    const auto unit = args.value("--unit");
    const bool minutes = unit && *unit == "m";
    if (minutes) std::erase_if(camera.options, [](const auto& o) { return o.first == "--unit"; });
    auto captured = parseCaptureArgs(camera, CameraHead::Main, err);
    if (!captured) return std::nullopt;

    ExposeArgs parsed;
    parsed.devices = captured->devices;
    AcquisitionRequest& r = parsed.request;
    r.exposure = captured->exposure.exposure;
    if (minutes) r.exposure.unit = ExposureUnit::Minutes;
    r.mode = captured->exposure.mode;
    if (auto v = args.value("--frames")) {
        auto n = parseNumberIn(*v, 1, 99);
        if (!n) return fail(err, "--frames takes a whole number from 1 to 99");
        r.frames = static_cast<int>(*n);
    }
    if (auto v = args.value("--continuous")) {
        auto n = parseNumberIn(*v, 1, 1000000);
        if (!n) return fail(err, "--continuous takes the number of runs, 1 to 1000000");
        r.continuous = true;
        r.continuousRuns = static_cast<int>(*n);
    }
    if (auto v = args.value("--pause")) {
        auto n = parseNumberIn(*v, 0, 20);
        if (!n) return fail(err, "--pause takes whole minutes from 0 to 20");
        r.pauseMinutes = static_cast<int>(*n);
    }
    r.countdown = args.has("--countdown");
    r.average = args.has("--average");
    r.alternativeCombination = args.has("--alternative");
    if (auto v = args.value("--auto-dark")) {
        if (v->empty()) return fail(err, "--auto-dark takes the dark frame file");
        r.autoDark = true;
        r.darkFileName = std::filesystem::absolute(*v).string();
    }
    if (auto v = args.value("--auto-colour")) {
        // Checked here; taken again once the settings (colour weights, mosaic phases) are read.
        auto options = parseSynthesisOptions(*v, colourSynthesisOptions(SettingsRecord{}, false));
        if (!options) return fail(err, std::string("--auto-colour takes ") + kSynthesisOptionsHelp);
        r.autoColour = true;
        r.colourOptions = *options;
    }
    r.autoSave = args.has("--autosave");
    if (auto v = args.value("--out")) parsed.out = *v;
    if (auto v = args.value("--trace")) {
        if (v->empty()) return fail(err, "--trace takes the file the USB transfers are traced to");
        parsed.devices.usbTrace = *v;
    }
    return parsed;
}

namespace {

std::filesystem::path rootFor(const Args& args) {
    if (auto root = args.value("--root"); root && !root->empty()) return *root;
    return dataRootFromEnvironment();
}

}  // namespace

int runExpose(const Args& args) {
    auto parsed = parseExposeArgs(args, std::cerr);
    if (!parsed) return 2;
    // The composition root of the command: its own event pump carries Ctrl+C;
    // on the simulated box the clock is virtual, so a long exposure passes at
    // once and the observation times run on from the real start by the
    // virtual time.
    RootPaths paths(rootFor(args));
    SteadyClock steady;
    VirtualClock virtualClock;
    Clock& clock = parsed->devices.simulator ? static_cast<Clock&>(virtualClock) : steady;
    InterruptEvents events;
    CountingBeeper beeper;
    StreamMessenger messenger(std::cerr);
    auto ws = std::make_unique<Workspace>(Platform{clock, events, beeper, messenger, paths});
    // A missing or unreadable settings file is reported once; the run goes on with the defaults.
    if (loadSettings(ws->settings, ws->platform) != SettingsResult::Ok) showMessage(messenger, msg::kSettingsNotLoaded);
    const std::time_t realStart = std::time(nullptr);
    WallClock wallClock = systemWallClock;
    if (parsed->devices.simulator)
        wallClock = [realStart, &virtualClock] {
            return realStart + static_cast<std::time_t>(virtualClock.now() / 1000);
        };
    const InstalledDevices installed = installDevices(*ws, parsed->devices);
    if (installed.trace == UsbTraceStart::CannotOpen) {
        std::cerr << "vesperin-cli: cannot write the trace file " << parsed->devices.usbTrace->string() << "\n";
        return 1;
    }
    AcquisitionParts parts = acquisitionParts(*ws, wallClock);
    if (beginCameraInterface(parts) != CameraInterfaceStart::Ready) return 1;

    AcquisitionRequest request = parsed->request;
    // The program defaults come from the settings file, as the window takes them.
    request.beepAfterExposure = ws->settings.beepAfterExposure;
    request.interlacedSmoothing = ws->settings.interlacedSmoothing;
    request.blockInterrupts = ws->settings.disableInterruptsDuringDownload;
    if (auto text = args.value("--auto-colour"))
        request.colourOptions = parseSynthesisOptions(*text, colourSynthesisOptions(ws->settings, false));
    ExposeView view(std::cout);
    request = prepareAcquisition(parts, request, view);
    const AcquisitionOutcome outcome = runAcquisition(parts, request, view);

    if (parsed->out && outcome.framesFinished > 0) {
        FitsFields& fits = ws->files.fits;
        if (!request.autoSave) setObservationTime(fits, ws->files.exposureStart, ws->files.exposureEnd);
        if (writeImageForCli(*ws, fits, parsed->out->string(), args.value("--to"), std::cerr) != 0) return 1;
    }
    std::cout << outcome.framesFinished << " finished, " << outcome.framesDropped << " dropped"
              << (outcome.aborted ? ", aborted" : "") << "\n";
    if (outcome.aborted) return 130;
    return outcome.framesDropped > 0 || outcome.framesFinished == 0 ? 1 : 0;
}

}  // namespace vesperin::cli

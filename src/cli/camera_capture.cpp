#include <cstdio>
#include <map>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "camera/usb_factory.h"
#include "cli/camera_cli.h"
#include "core/exposure_time.h"
#include "core/messages.h"
#include "core/settings_letters.h"
#include "files/grey_bitmap.h"
#include "sim/simulated_box.h"

namespace vesperin::cli {

namespace {

const std::map<std::string, ReadoutMode> kModes = {
    {"binned2x2", ReadoutMode::Binned2x2},
    {"binned2x1", ReadoutMode::Binned2x1},
    {"progressive", ReadoutMode::HighResProgressive},
    {"interlaced", ReadoutMode::HighResInterlaced},
};

// Sets up the workspace, the USB layer and the link; 0 when ready, else the exit code.
int prepare(const Args& args, CliContext& ctx, bool simulator, bool mainCamera) {
    auto config = simulatorConfigFrom(args, std::cerr);
    if (!config) return 2;
    if (!ctx.loadSettings()) return 1;
    Workspace& ws = ctx.workspace();
    setUsbBackend(ws, makeUsbBackend(simulator, *config, ws.platform.clock));
    return openCameraLink(ws, mainCamera) == CameraOpenResult::Open ? 0 : 1;
}

void printStar(std::ostream& out, const StarMeasurement& s) {
    char text[160];
    std::snprintf(text, sizeof text, "peak %u at x %u y %u, background %u, width %u\n", s.peak, s.peakX, s.peakY,
                  s.background, s.width);
    out << text;
}

bool exposureCount(const Args& args, int& count, std::ostream& err) {
    if (auto c = args.value("--count")) {
        auto v = parseNumberIn(*c, 0, 32767);
        if (!v) {
            err << "vesperin-cli: --count takes a whole number from 0 to 32767\n";
            return false;
        }
        count = static_cast<int>(*v);
    }
    return true;
}

}  // namespace

int runCapture(const Args& args) {
    const char* usage =
        "usage: vesperin-cli capture OUT [--simulator] [--mode binned2x2|binned2x1|progressive|interlaced] "
        "[--unit q|h|t|s] [--count N] [--dark] [--sim-seed N] [--sim-drift X,Y] [--sim-seeing PIXELS] "
        "[--sim-covered] [--root DIR]\n";
    if (args.positional.size() != 1) {
        std::cerr << usage;
        return 2;
    }
    ReadoutMode mode = ReadoutMode::Binned2x1;
    if (auto m = args.value("--mode")) {
        auto it = kModes.find(*m);
        if (it == kModes.end()) {
            std::cerr << "vesperin-cli: unknown readout mode '" << *m << "'\n" << usage;
            return 2;
        }
        mode = it->second;
    }
    char letter = 's';
    if (!exposureUnit(args, "qhts", "--unit takes q, h, t or s", letter, std::cerr)) return 2;
    const ExposureUnit unit = exposureUnitFromLetter(letter).value_or(ExposureUnit::Seconds);
    int count = 1;
    if (!exposureCount(args, count, std::cerr)) return 2;

    const bool simulator = simulatorSwitchedOn(args);
    CliContext ctx(args, cameraClock(simulator));
    if (int code = prepare(args, ctx, simulator, true)) return code;
    Workspace& ws = ctx.workspace();
    CameraSystem& cs = cameraSystem(ws);
    ws.settings.exposureUnit = unit;  // this run only: the settings file is not written
    ws.settings.exposureCount = static_cast<std::int16_t>(count);
    ws.image.readoutMode = mode;

    if (args.has("--dark")) {
        // A dark frame first (the simulated telescope is covered for it), then the
        // exposure with the dark frame subtracted, as the camera dialog does.
        auto* box = dynamic_cast<sim::SimulatedBox*>(cs.backend.get());
        if (box) box->setCovered(true);
        cs.options.takingDarkFrame = true;
        MainExposureOutcome dark = mainCameraExposure(ws);
        cs.options.takingDarkFrame = false;
        if (box) box->setCovered(args.has("--sim-covered"));
        if (!dark.ok()) {
            std::cerr << "vesperin-cli: the dark frame was not read\n";
            return 1;
        }
        std::size_t pixels = mode == ReadoutMode::Binned2x2 ? kBinnedPixels : kFullPixels;
        std::copy_n(ws.images.rawFrameBuffer.begin(), pixels, cs.darkFrame.begin());
        cs.options.darkFrameAvailable = true;
        cs.options.applyDarkFrame = true;
    }
    MainExposureOutcome outcome = mainCameraExposure(ws);
    if (!outcome.ok()) {
        std::cerr << "vesperin-cli: the frame was not read; nothing written\n";
        return 1;
    }
    ws.image.binnedFrame = mode == ReadoutMode::Binned2x1 || mode == ReadoutMode::Binned2x2;
    ws.image.colourImage = false;
    ws.image.focusMode = false;
    double seconds = static_cast<double>(exposureMilliseconds(unit, count, false)) / 1000.0;
    if (writeCapturedFrame(ws, args.positional[0], seconds) != FrameWriteResult::Ok) return 1;
    printStar(std::cout, cs.state.star);
    return 0;
}

int runGuiderCapture(const Args& args) {
    const char* usage =
        "usage: vesperin-cli guider-capture OUT [--simulator] [--unit h|t|s] [--count N] [--sim-seed N] "
        "[--sim-drift X,Y] [--sim-seeing PIXELS] [--sim-covered] [--root DIR]\n";
    if (args.positional.size() != 1) {
        std::cerr << usage;
        return 2;
    }
    char unit = 's';
    if (!exposureUnit(args, "hts", "--unit takes h, t or s for the guider", unit, std::cerr)) return 2;
    int count = 1;
    if (!exposureCount(args, count, std::cerr)) return 2;

    const bool simulator = simulatorSwitchedOn(args);
    CliContext ctx(args, cameraClock(simulator));
    if (int code = prepare(args, ctx, simulator, false)) return code;
    Workspace& ws = ctx.workspace();
    CameraSystem& cs = cameraSystem(ws);
    cs.state.guiderUnit = unit;
    cs.state.guiderCount = count;
    if (guiderExposure(ws) != CameraResult::Ok) {
        std::cerr << "vesperin-cli: the guider frame was not read; nothing written\n";
        return 1;
    }
    // The guider bitmap: each pixel's high byte, 500 x 290.
    const Plane16& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(cs.options.guiderImageIndex)];
    std::uint8_t* bytes = ws.images.displayBuffer.data();  // staging area, as the display bitmaps use it
    std::size_t brightest = 0;
    for (std::size_t i = 0; i < kGuiderPixels; ++i) {
        bytes[i] = static_cast<std::uint8_t>(image[i] >> 8);
        if (image[i] > image[brightest]) brightest = i;
    }
    BitmapResult r = writeGreyBitmap(args.positional[0], bytes, kGuiderWidth, kGuiderHeight, identityGreyLevels());
    if (int message = bitmapFailureMessage(r)) {
        showMessage(ws.platform.messenger, message);
        return 1;
    }
    std::cout << "peak " << image[brightest] << " at x " << brightest % kGuiderWidth << " y "
              << brightest / kGuiderWidth << "\n";
    return 0;
}

}  // namespace vesperin::cli

#include <cstdio>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "cli/camera_cli.h"
#include "core/exposure_time.h"
#include "core/messages.h"
#include "files/grey_bitmap.h"
#include "sim/simulated_box.h"

namespace vesperin::cli {

namespace {

// What a camera command works with once its arguments are parsed and the link is open.
struct CameraRun {
    CaptureArgs parsed;
    CliContext& ctx;
    InstalledDevices installed;
    Workspace& ws() { return ctx.workspace(); }
};

// The composition root of a camera command: the arguments, a context on the
// clock they call for (virtual on the simulated box, so a 30-second exposure
// completes at once), the settings, the devices they chose, and the link. Then
// the command's own work.
int runCameraCommand(const Args& args, CameraHead head, int (*work)(CameraRun& run)) {
    auto parsed = parseCaptureArgs(args, head, std::cerr);
    if (!parsed) return 2;
    CliContext ctx(args, parsed->devices.simulator ? CliClock::Virtual : CliClock::Steady);
    ctx.loadSettings();  // a failure is reported; the defaults then stand
    Workspace& ws = ctx.workspace();
    CameraRun run{*parsed, ctx, installDevices(ws, parsed->devices)};
    if (openCameraLink(ws, ws.camera, head == CameraHead::Main) != CameraOpenResult::Open) return 1;
    return work(run);
}

void printStar(std::ostream& out, const StarMeasurement& s) {
    char text[160];
    std::snprintf(text, sizeof text, "peak %u at x %u y %u, background %u, width %u\n", s.peak, s.peakX, s.peakY,
                  s.background, s.width);
    out << text;
}

// A dark frame of the request's mode into the camera system's dark frame (the
// simulated telescope is covered for it), as the camera dialog takes one.
bool takeDarkFrame(Workspace& ws, const CaptureArgs& parsed, sim::SimulatedBox* box) {
    if (box) box->setCovered(true);
    ExposureRequest dark = parsed.exposure;
    dark.subtractDark = false;
    MainExposureOutcome outcome = mainCameraExposure(ws, ws.camera, dark);
    if (box) box->setCovered(parsed.devices.simulation.covered);
    if (!outcome.ok()) return false;
    const std::size_t pixels = dark.mode == ReadoutMode::Binned2x2 ? kBinnedPixels : kFullPixels;
    std::copy_n(ws.images.rawFrameBuffer.begin(), pixels, ws.camera.darkFrame.begin());
    ws.camera.options.darkFrameAvailable = true;
    return true;
}

int capture(CameraRun& run) {
    Workspace& ws = run.ws();
    ExposureRequest request = run.parsed.exposure;
    if (run.parsed.dark) {
        if (!takeDarkFrame(ws, run.parsed, run.installed.simulatedBox)) {
            std::cerr << "vesperin-cli: the dark frame was not read\n";
            return 1;
        }
        request.subtractDark = true;
    }
    MainExposureOutcome outcome = mainCameraExposure(ws, ws.camera, request);
    if (!outcome.ok()) {
        std::cerr << "vesperin-cli: the frame was not read; nothing written\n";
        return 1;
    }
    const ReadoutMode mode = request.mode;
    ws.image.binnedFrame = mode == ReadoutMode::Binned2x1 || mode == ReadoutMode::Binned2x2;
    ws.image.colourImage = false;
    ws.image.focusMode = false;
    const double seconds =
        static_cast<double>(exposureMilliseconds(request.exposure.unit, request.exposure.count, false)) / 1000.0;
    if (writeCapturedFrame(ws, run.parsed.out, seconds, run.parsed.to) != FrameWriteResult::Ok) return 1;
    printStar(std::cout, ws.camera.state.star);
    return 0;
}

int guiderCapture(CameraRun& run) {
    Workspace& ws = run.ws();
    if (guiderExposure(ws, ws.camera, run.parsed.exposure.exposure) != CameraResult::Ok) {
        std::cerr << "vesperin-cli: the guider frame was not read; nothing written\n";
        return 1;
    }
    // The guider bitmap: each pixel's high byte, 500 x 290.
    const Plane16& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(ws.camera.options.guiderImageIndex)];
    std::uint8_t* bytes = ws.images.displayBuffer.data();  // staging area, as the display bitmaps use it
    std::size_t brightest = 0;
    for (std::size_t i = 0; i < kGuiderPixels; ++i) {
        bytes[i] = static_cast<std::uint8_t>(image[i] >> 8);
        if (image[i] > image[brightest]) brightest = i;
    }
    BitmapResult r = writeGreyBitmap(run.parsed.out, bytes, kGuiderWidth, kGuiderHeight, identityGreyLevels());
    if (int message = bitmapFailureMessage(r)) {
        showMessage(ws.platform.messenger, message);
        return 1;
    }
    std::cout << "peak " << image[brightest] << " at x " << brightest % kGuiderWidth << " y "
              << brightest / kGuiderWidth << "\n";
    return 0;
}

}  // namespace

int runCapture(const Args& args) { return runCameraCommand(args, CameraHead::Main, capture); }
int runGuiderCapture(const Args& args) { return runCameraCommand(args, CameraHead::Guider, guiderCapture); }

}  // namespace vesperin::cli

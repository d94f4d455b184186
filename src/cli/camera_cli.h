#pragma once
// The camera commands of vesperin-cli: capture (main camera) and
// guider-capture, on real hardware or on the simulated box.

#include <filesystem>
#include <optional>
#include <string>

#include "camera/exposure_routines.h"
#include "cli/cli_context.h"
#include "core/camera_head.h"
#include "workspace/devices.h"

namespace vesperin::cli {

int runCapture(const Args& args);
int runGuiderCapture(const Args& args);

// The options every camera command takes that carry a value.
inline const std::vector<std::string> kCameraOptionsWithValue = {"--mode",      "--unit",       "--count",
                                                                  "--sim-seed",  "--sim-drift",  "--sim-seeing",
                                                                  "--sim-fault"};
// capture also takes --to, as convert does.
inline const std::vector<std::string> kCaptureOptionsWithValue = {
    "--mode", "--unit", "--count", "--to", "--sim-seed", "--sim-drift", "--sim-seeing", "--sim-fault"};

// Everything a camera command was asked for, parsed once.
struct CaptureArgs {
    std::filesystem::path out;
    ExposureRequest exposure;     // the main camera's request (unit, count, mode)
    bool dark = false;            // capture --dark: a covered dark frame first, then subtracted
    std::optional<std::string> to;  // capture --to: the output format
    DeviceOptions devices;        // --simulator (or VESPERIN_SIMULATOR) and the simulated world's settings
};

// Parses a camera command's arguments for the head it exposes (the main camera
// takes the readout modes and the unit q; the guider one mode and h, t, s);
// nullopt after a usage error was printed on `err`.
std::optional<CaptureArgs> parseCaptureArgs(const Args& args, CameraHead head, std::ostream& err);

// A whole number within [lo, hi], or nothing.
std::optional<long> parseNumberIn(const std::string& text, long lo, long hi);
// A finite real number written in full, or nothing.
std::optional<double> parseReal(const std::string& text);

// The simulator's settings from --sim-seed, --sim-drift X,Y (main-camera
// pixels per second), --sim-seeing, --sim-covered and every --sim-fault;
// nullopt after a bad value was reported on `err`.
std::optional<sim::SimulatorConfig> simulatorConfigFrom(const Args& args, std::ostream& err);

enum class FrameWriteResult { Ok, Failed };

// Writes the current frame as convert does: FITS for .fit/.fits, TIFF for
// .tif/.tiff, the grey display bitmap for .bmp, the camera's raw file otherwise.
// The observation time is the middle of the exposure.
FrameWriteResult writeCapturedFrame(Workspace& ws, const std::filesystem::path& out, double exposureSeconds,
                                    const std::optional<std::string>& to = std::nullopt);

}  // namespace vesperin::cli

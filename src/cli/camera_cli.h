#pragma once
// The camera commands of vesperin-cli: capture (main camera) and
// guider-capture, on real hardware or on the simulated box.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_context.h"
#include "core/paths.h"
#include "core/system_platform.h"
#include "core/workspace.h"
#include "sim/simulator_config.h"

namespace vesperin::cli {

int runCapture(const Args& args);
int runGuiderCapture(const Args& args);

// The options every camera command takes besides its own.
inline const std::vector<std::string> kCameraOptionsWithValue = {"--root", "--mode", "--unit", "--count",
                                                                  "--sim-seed", "--sim-drift", "--sim-seeing"};

// A camera command's context: on the simulated box the clock is virtual, so a
// 30-second exposure completes at once; with real hardware it is the steady clock.
inline CliClock cameraClock(bool simulator) { return simulator ? CliClock::Virtual : CliClock::Steady; }

// The exposure unit letter from --unit (one of `allowed`), or `fallback`; false after a usage error on `err`.
bool exposureUnit(const Args& args, const std::string& allowed, const char* message, char& unit, std::ostream& err);

// --simulator or VESPERIN_SIMULATOR=1.
bool simulatorSwitchedOn(const Args& args);
// The simulator's settings from --sim-seed, --sim-drift X,Y, --sim-seeing, --sim-covered;
// nullopt after a bad value was reported on `err`.
std::optional<sim::SimulatorConfig> simulatorConfigFrom(const Args& args, std::ostream& err);
// A whole number within [lo, hi], or nothing.
std::optional<long> parseNumberIn(const std::string& text, long lo, long hi);

enum class FrameWriteResult { Ok, Failed };

// Writes the current frame as convert does: FITS for .fit/.fits, TIFF for
// .tif/.tiff, the grey display bitmap for .bmp, the camera's raw file otherwise.
FrameWriteResult writeCapturedFrame(Workspace& ws, const std::filesystem::path& out, double exposureSeconds);

}  // namespace vesperin::cli

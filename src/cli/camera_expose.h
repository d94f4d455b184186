#pragma once
// vesperin-cli expose: the acquisition loop on real hardware or the simulated box.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"
#include "cli/cli_context.h"
#include "workspace/devices.h"

namespace vesperin::cli {

int runExpose(const Args& args);

inline constexpr const char* kExposeUsage =
    "expose [--simulator] [--mode binned2x2|binned2x1|progressive|interlaced] [--unit q|h|t|s|m] [--count N] "
    "[--frames N] [--continuous RUNS] [--pause MINUTES] [--countdown] [--average] [--alternative] "
    "[--auto-dark FILE] [--auto-colour OPTIONS] [--autosave] [--out FILE] [--to FORMAT] [--trace FILE] [--sim-seed N] "
    "[--sim-drift X,Y] [--sim-seeing PIXELS] [--sim-covered] [--sim-fault FAULTS]...";

inline const std::vector<std::string> kExposeOptionsWithValue = {
    "--mode",        "--unit", "--count", "--frames",   "--continuous", "--pause",      "--auto-dark",
    "--auto-colour", "--out",  "--to", "--trace", "--sim-seed", "--sim-drift",  "--sim-seeing", "--sim-fault"};

struct ExposeArgs {
    AcquisitionRequest request;  // from the options only; the program defaults are added from the settings
    DeviceOptions devices;
    std::optional<std::filesystem::path> out;
};

// nullopt after a usage error was printed on `err`.
std::optional<ExposeArgs> parseExposeArgs(const Args& args, std::ostream& err);

// "run 1 frame 2: High Res(Interlaced), exposure 30000 ms (30.000 s in the image), peak ... , saved PATH"
std::string exposeReportLine(const FrameReport& report);

}  // namespace vesperin::cli

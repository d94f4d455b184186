#pragma once
// The simulated world as the commands that train and guide take it: the
// settings every camera command takes, plus the mount as the camera that
// trains and guides sees it, in that camera's own pixels.
//
// The angle of RA on a sensor: at angle θ an east guide pulse (and a positive
// RA drift) moves the star along (cos θ, sin θ) in the camera's frame, with x
// to the right and y down the rows as the frame is stored (top row first). At
// 0° RA runs along +x; positive angles turn +x toward +y, which is clockwise
// on the screen where rows run down. A west pulse moves the star the other
// way; a north pulse moves it along (-sin θ, cos θ). The other camera keeps its
// fixed angle to this one. The Simulator window's "Camera angle" is the same
// angle for the main camera.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "core/camera_head.h"
#include "sim/simulator_config.h"

namespace vesperin::cli {

// The options with a value that the simulated world takes for training and guiding.
inline const std::vector<std::string> kGuidingSimOptions = {"--sim-seed",  "--sim-drift",      "--sim-seeing",
                                                            "--sim-angle", "--sim-guide-rate", "--sim-backlash",
                                                            "--sim-pe",    "--sim-fault"};
// ... and its switches.
inline const std::vector<std::string> kGuidingSimSwitches = {"--sim-covered"};

// Their part of a command's usage line.
inline constexpr const char* kGuidingSimUsage =
    "[--sim-seed N] [--sim-drift X,Y] [--sim-seeing PIXELS] [--sim-angle DEGREES] "
    "[--sim-guide-rate PIXELS_PER_SECOND] [--sim-backlash MS] [--sim-pe PIXELS,SECONDS] [--sim-covered] "
    "[--sim-fault FAULTS]...";

// The simulator's settings for training and guiding with `guidingCamera`:
// those of every camera command (seed, drift and seeing in main-camera
// pixels, cover, faults), then
//   --sim-angle DEGREES               the angle of RA on that camera's sensor (-360 to 360);
//   --sim-guide-rate PIXELS_PER_SECOND the guide rate of both axes in that camera's pixels (0.1 to 100);
//   --sim-backlash MS                  the play of the Dec gears, as the time the Dec guide rate
//                                      takes to cross it (0 to 10000);
//   --sim-pe PIXELS,SECONDS            the periodic error's amplitude in that camera's pixels
//                                      (0 to 50) and its period (1 to 100000).
// The simulator keeps its own defaults for what is not given. nullopt after
// a bad value was reported on `err`.
std::optional<sim::SimulatorConfig> guidingSimulatorConfigFrom(const Args& args, CameraHead guidingCamera,
                                                               std::ostream& err);

}  // namespace vesperin::cli

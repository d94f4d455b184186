#pragma once
// The simulator's settings for the camera that trains and guides.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "core/camera_head.h"
#include "sim/simulator_config.h"

namespace vesperin::cli {

inline const std::vector<std::string> kGuidingSimOptions = {"--sim-seed",       "--sim-drift",    "--sim-seeing",
                                                            "--sim-angle",      "--sim-guide-rate", "--sim-backlash",
                                                            "--sim-pe",         "--sim-fault"};
std::optional<sim::SimulatorConfig> guidingSimulatorConfigFrom(const Args& args, CameraHead guidingCamera,
                                                               std::ostream& err);

}  // namespace vesperin::cli

#include "cli/guiding_sim_options.h"

#include "cli/camera_cli.h"

// Placeholder until the guiding camera's simulator options land.
namespace vesperin::cli {

std::optional<sim::SimulatorConfig> guidingSimulatorConfigFrom(const Args& args, CameraHead, std::ostream& err) {
    return simulatorConfigFrom(args, err);
}

}  // namespace vesperin::cli

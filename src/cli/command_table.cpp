#include "cli/cli_context.h"

namespace vesperin::cli {

const std::vector<CliCommand>& cliCommands() {
    static const std::vector<CliCommand> commands = {
        {"settings", "settings [--root DIR]", "print the settings record of the data root, field by field",
         runSettings, {"--root"}},
    };
    return commands;
}

}  // namespace vesperin::cli

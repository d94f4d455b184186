// vesperin-cli: the program's operations on files and on the camera, without a display.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "sim/simulated_faults.h"

using namespace vesperin::cli;

// Lists every registered command with its usage line and summary, then the fault help for the
// simulated box.
static void usage(std::ostream& out) {
    out << "usage: vesperin-cli COMMAND [ARGS]\n"
           "       vesperin-cli --version\n\n"
           "Every command reads the settings of the data root ($VESPERIN_ROOT, or --root DIR).\n\n"
           "commands:\n";
    for (const CliCommand& c : cliCommands()) out << "  " << usageLine(c) << "\n      " << c.summary << "\n";
    out << "\nfaults of the simulated camera box, for --sim-fault FAULTS (given more than once, or\n"
           "comma-separated: --sim-fault unplug-after=5000,serial-silent); N counts the box's transfers:\n"
        << vesperin::sim::faultsHelp();
}

int main(int argc, char** argv) {
    std::vector<std::string> all(argv + 1, argv + argc);
    // With no arguments the usage goes to stderr and the exit is 2; an explicit help request goes
    // to stdout and exits 0.
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        usage(all.empty() ? std::cerr : std::cout);
        return all.empty() ? 2 : 0;
    }
    if (all[0] == "--version") {
        std::cout << "vesperin-cli " << VESPERIN_VERSION << "\n";
        return 0;
    }
    if (const CliCommand* c = findCliCommand(all[0])) {
        std::vector<std::string> rest(all.begin() + 1, all.end());
        // The arguments are parsed against the options that this command declares as taking a
        // value.
        const Args args = parseArgs(rest, optionsWithValue(*c));
        // An argument problem is reported with the command's usage and exits 2, so run is never
        // called.
        if (const std::string problem = argumentProblem(*c, args); !problem.empty()) {
            std::cerr << "vesperin-cli: " << problem << "\n";
            printUsage(std::cerr, c->name);
            return 2;
        }
        return c->run(args);
    }
    // Any first word that is not a known command or a flag handled above ends here with exit 2.
    std::cerr << "vesperin-cli: unknown command '" << all[0] << "'\n";
    usage(std::cerr);
    return 2;
}

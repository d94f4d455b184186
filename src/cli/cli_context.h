#pragma once
// What every command of the command-line tool shares: the arguments, the
// platform stand-ins (messages go to standard error) and one workspace.

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/system_platform.h"
#include "workspace/workspace.h"

namespace vesperin::cli {

struct Args {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // "--name" -> value ("" for switches)

    bool has(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;
    // Every value of an option given more than once, in order.
    std::vector<std::string> values(const std::string& name) const;
};

// Splits argv into positionals and options. `withValue` lists the options that take a value.
Args parseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& withValue);

// Which clock a command runs on: the steady one, or a virtual one whose waits
// pass at once (the simulated camera: a 30-second exposure completes at once).
enum class CliClock { Steady, Virtual };

class CliContext {
public:
    explicit CliContext(const Args& args, CliClock clock = CliClock::Steady);
    Workspace& workspace() { return *workspace_; }
    StreamMessenger& messenger() { return messenger_; }
    std::ostream& out() { return std::cout; }
    std::ostream& err() { return std::cerr; }
    // Loads the settings of the data root; false after a failure was
    // reported. A command then carries on with the defaults: a missing or
    // unreadable settings file never blocks one.
    bool loadSettings();

private:
    RootPaths paths_;
    SteadyClock steadyClock_;
    VirtualClock virtualClock_;
    NoEvents events_;
    CountingBeeper beeper_;
    StreamMessenger messenger_{std::cerr};
    std::unique_ptr<Workspace> workspace_;
};

using CommandFn = int (*)(const Args& args);

// The command table: each command described once; the help text, each
// command's usage message and the argument parsing all come from it.
struct CliCommand {
    const char* name;
    const char* usage;    // without the options every command takes (--root DIR)
    const char* summary;
    CommandFn run;
    std::vector<std::string> optionsWithValue;  // besides --root
    // The switches (options without a value) it takes. When they are given,
    // any other option is refused with exit 2; a command that leaves them
    // out is not checked.
    std::optional<std::vector<std::string>> switches = std::nullopt;
    int mostPositionals = -1;  // -1: the command counts them itself
};

const std::vector<CliCommand>& cliCommands();
const CliCommand* findCliCommand(std::string_view name);
// "vesperin-cli capture OUT [...] [--root DIR]"
std::string usageLine(const CliCommand& command);
// "usage: " and the usage line of the named command, on `err`.
void printUsage(std::ostream& err, std::string_view name);
// The options of a command that take a value, --root included.
std::vector<std::string> optionsWithValue(const CliCommand& command);
// Empty when every option and the number of arguments are the command's;
// else the refusal, naming what is not.
std::string argumentProblem(const CliCommand& command, const Args& args);

int runSettings(const Args& args);

}  // namespace vesperin::cli

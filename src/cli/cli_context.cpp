/*
 * Splits a command line into positional arguments and named options and answers lookups on them.
 * It also builds the context each command shares: the data root, the clock the command picks, and
 * one workspace wired to them. parseArgs must be given every option that takes a value; otherwise
 * that value lands among the positionals.
 */
#include "cli/cli_context.h"

#include <algorithm>

#include "core/messages.h"
#include "core/settings_file.h"

namespace vesperin::cli {

// A switch is stored with an empty value, so a linear search for its name is the only way to tell
// that it was given.
bool Args::has(const std::string& name) const {
    for (const auto& [n, v] : options)
        if (n == name) return true;
    return false;
}

// Returns the first occurrence, so when an option is repeated the earliest value wins.
std::optional<std::string> Args::value(const std::string& name) const {
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return std::nullopt;
}

Args parseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& withValue) {
    Args args;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // Only strings longer than two characters that begin with "--" are options; "--" alone and
        // "-x" go to the positionals.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            std::string name = a, value;
            // "--name=value" splits at the first '=' and never takes the next argument.
            if (auto eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
            } else if (std::find(withValue.begin(), withValue.end(), a) != withValue.end() && i + 1 < argv.size()) {
                value = argv[++i];
            }
            args.options.emplace_back(name, value);
        } else {
            args.positional.push_back(a);
        }
    }
    return args;
}

static std::filesystem::path rootFor(const Args& args) {
    if (auto root = args.value("--root"); root && !root->empty()) return *root;
    return dataRootFromEnvironment();
}

CliContext::CliContext(const Args& args, CliClock clock) : paths_(rootFor(args)) {
    Clock& chosen = clock == CliClock::Virtual ? static_cast<Clock&>(virtualClock_) : steadyClock_;
    // workspace_ is declared last, so it is built after, and destroyed before, the paths, clocks,
    // event pump, beeper and messenger it is given.
    workspace_ = std::make_unique<Workspace>(Platform{chosen, events_, beeper_, messenger_, paths_});
}

bool CliContext::loadSettings() {
    if (vesperin::loadSettings(workspace_->settings, workspace_->platform) != SettingsResult::Ok) {
        showMessage(messenger_, msg::kSettingsNotLoaded);
        return false;
    }
    return true;
}

}  // namespace vesperin::cli

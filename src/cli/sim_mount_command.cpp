/*
 * Serves a simulated mount on a pseudo-terminal on the real clock. It prints the device path, logs
 * each command and its answer on standard output, and keeps serving until SIGINT or SIGTERM
 * arrives or the --for seconds have passed.
 */
#include <chrono>
#include <csignal>

#include "cli/camera_cli.h"
#include "cli/scope_cli.h"
#include "core/system_platform.h"
#include "sim/pty_scope_server.h"

namespace vesperin::cli {

namespace {

// The signal handler writes this flag and the serve loop reads it, and sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t gStop = 0;

void stopServing(int) { gStop = 1; }

inline constexpr int kServeSliceMs = 200;

}  // namespace

int runSimMount(const Args& args) {
    std::optional<long> seconds;
    if (auto s = args.value("--for")) {
        // A value out of range or not a number gives a usage error with exit code 2.
        seconds = parseNumberIn(*s, 1, 86400);
        if (!seconds) {
            std::cerr << "vesperin-cli: sim-mount: --for takes seconds, 1 to 86400\n";
            printUsage(std::cerr, "sim-mount");
            return 2;
        }
    }
    SteadyClock clock;
    auto scope = std::make_shared<sim::SimulatedScope>(sim::ScopeConfig{}, clock, nullptr);
    scope->setLog([](std::string_view command, std::string_view answer) {
        std::cout << "> " << visibleBytes(command);
        if (!answer.empty()) std::cout << "  < " << visibleBytes(answer);
        std::cout << std::endl;
    });
    auto server = sim::PtyScopeServer::open(scope);
    if (!server) {
        std::cerr << "vesperin-cli: sim-mount: the system gave no pseudo-terminal\n";
        return 1;
    }
    // std::endl flushes, so whoever reads the output gets the path at once.
    std::cout << server->devicePath() << std::endl;
    struct sigaction action {};
    action.sa_handler = stopServing;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
    while (!gStop && (!seconds || std::chrono::steady_clock::now() < until)) server->serve(kServeSliceMs);
    return 0;
}

}  // namespace vesperin::cli

/*
 * Runs the scope command: runScope reads the routing options and the action words, installs the
 * devices (the simulator or a serial port), loads the settings, prepares the workspace's telescope
 * link, then lays this run's route, drive and rate over the link's configuration. perform hands
 * the action to the telescope model or the mount operations on that link and prints the outcome on
 * standard output, with errors on standard error. Exit codes are 0 on success, 1 when a step fails
 * or the mount refuses, and 2 on a usage error.
 */
#include <cstdio>

#include "cli/scope_cli.h"
#include "telescope/mount_operations.h"
#include "workspace/devices.h"

namespace vesperin::cli {

namespace {

// Bytes as a reader can see them: printable characters as they are, others as \xNN.
std::string visible(std::string_view bytes) {
    // Each byte maps on its own: byte 0x41 stays as A, while byte 0x06 becomes the four characters
    // \x06, as does any byte from 0x7F up.
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            // The four characters plus the terminating zero fit the eight bytes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Any result other than Ok becomes exit code 1.
int exitCode(ScopeResult r) { return r == ScopeResult::Ok ? 0 : 1; }

int reportSlew(TelescopeLink& link, const GoToOutcome& outcome, std::ostream& out) {
    if (outcome.status == GoToStatus::Refused) return 1;  // the dialog's message was shown; nothing was sent
    const SlewOutcome& slew = outcome.slew;
    // Object info is printed whenever it is present, even when the slew then fails or is refused.
    if (!link.objectInfo.empty()) out << "object info: " << link.objectInfo << "\n";
    if (slew.result != ScopeResult::Ok) return 1;
    if (slew.accepted()) {
        out << "slew: accepted\n";
        return 0;
    }
    // The refusal's text follows its first byte ("1Object Below Horizon").
    out << "slew: refused (" << slew.slewResult << ") " << (slew.text.empty() ? "" : slew.text.substr(1)) << "\n";
    return 1;
}

// A timed move runs as start, a sleep of amount milliseconds on the link's clock, then stop. The
// guide port has its own start and stop. Other drives take the direction through
// link.commands.move, which is set before manualMoveStart, and are stopped with stopAll. A failed
// start returns 1 at once with no stop sent, and the success line is printed only when the stop
// succeeds.
int moveFor(TelescopeLink& link, const ScopeAction& a, std::ostream& out) {
    Clock& clock = link.ws.platform.clock;
    ScopeResult r;
    if (link.config.drive == DriveMethod::GuidePort) {
        r = startGuidePortMove(link, a.direction);
        if (r != ScopeResult::Ok) return 1;
        clock.sleepMs(static_cast<std::uint32_t>(a.amount));
        r = stopGuidePort(link);
    } else {
        link.commands.move = a.direction;
        r = manualMoveStart(link);
        if (r != ScopeResult::Ok) return 1;
        clock.sleepMs(static_cast<std::uint32_t>(a.amount));
        r = stopAll(link);
    }
    if (r == ScopeResult::Ok) out << "moved " << directionName(a.direction) << " for " << a.amount << " ms\n";
    return exitCode(r);
}

// This has the same shape as moveFor: the speed and direction go into link.commands before
// focusStart, then comes the sleep, then focusStop, whose result alone sets the exit code.
int focusFor(TelescopeLink& link, const ScopeAction& a, std::ostream& out) {
    link.commands.focusSpeed = a.focusSpeed;
    link.commands.focusDirection = a.focusDirection;
    if (focusStart(link) != ScopeResult::Ok) return 1;
    link.ws.platform.clock.sleepMs(static_cast<std::uint32_t>(a.amount));
    const ScopeResult r = focusStop(link);
    if (r == ScopeResult::Ok)
        out << "focused " << (a.focusDirection == FocusDirection::In ? "in" : "out") << " for " << a.amount << " ms\n";
    return exitCode(r);
}

void printAo(const TelescopeLink& link, std::ostream& out) {
    out << "AO position x " << link.ao.x << " y " << link.ao.y << "\n";
}

// Dispatches one parsed action. The AO options are read from the settings on each call. The AO
// kinds print the AO position whether or not they succeeded.
int perform(TelescopeLink& link, const ScopeAction& a, std::ostream& out) {
    TelescopeControlModel model(link);
    const AoOptions ao = aoOptionsFrom(link.ws.settings);
    using Kind = ScopeAction::Kind;
    switch (a.kind) {
        case Kind::GoToMessier:
            // Messier passes the number first with "0" for the other catalogue, and CNGC below
            // swaps the two.
            return reportSlew(link, model.goToObject(a.number, "0"), out);
        case Kind::GoToCngc:
            return reportSlew(link, model.goToObject("0", a.number), out);
        case Kind::GoToPlanet:
            return reportSlew(link, model.goToPlanet(a.planetControl), out);
        case Kind::GoToRaDec:
            return reportSlew(link, model.goToCoordinates(a.coordinates), out);
        case Kind::Info: {
            const ScopeResult r = objectInfo(link);
            // No reply gets its own message on standard error, and any result other than Ok still
            // ends with 1.
            if (r == ScopeResult::NoReply) std::cerr << "vesperin-cli: " << kNoReplyText << "\n";
            if (r != ScopeResult::Ok) return 1;
            out << "object info: " << link.objectInfo << "\n";
            return 0;
        }
        case Kind::Move:
            return moveFor(link, a, out);
        case Kind::Pulse: {
            const ScopeResult r = timedLx200Move(link, a.direction, a.amount);
            if (r == ScopeResult::Ok) out << "pulsed " << directionName(a.direction) << " for " << a.amount << " ms\n";
            return exitCode(r);
        }
        case Kind::Focus:
            return focusFor(link, a, out);
        case Kind::Stop:
            // Stop follows the same drive choice as move: the guide port is stopped on its own,
            // and anything else goes through stopAll.
            return exitCode(link.config.drive == DriveMethod::GuidePort ? stopGuidePort(link) : stopAll(link));
        case Kind::AoStep: {
            const AoStepOutcome o = aoGuideStep(link, ao, a.direction, a.amount);
            if (o.atLimit) out << "not sent: the AO is at its limit\n";
            if (o.bumpLetter) out << "mount bumped: " << o.bumpLetter << "\n";
            printAo(link, out);
            // A step at the limit is not sent and counts as a failure even when the result is Ok.
            return o.result == ScopeResult::Ok && !o.atLimit ? 0 : 1;
        }
        case Kind::AoMount: {
            const ScopeResult r = aoMountMove(link, ao, a.direction, a.amount);
            printAo(link, out);
            return exitCode(r);
        }
        case Kind::AoCentre: {
            const ScopeResult r = aoReturnToCentre(link, ao);
            printAo(link, out);
            return exitCode(r);
        }
        case Kind::AoCentralise: {
            const ScopeResult r = centraliseAo(link, ao);
            printAo(link, out);
            return exitCode(r);
        }
        case Kind::Accessory: {
            const ScopeResult r = stepAccessory(link, a.accessory);
            if (r == ScopeResult::Ok) out << "accessory position " << link.ao.accessoryPosition << "\n";
            return exitCode(r);
        }
    }
    // This is reached only for a kind outside the enumeration.
    return 1;
}

}  // namespace

std::string directionName(GuideDirection d) {
    switch (d) {
        case GuideDirection::North:
            return "n";
        case GuideDirection::South:
            return "s";
        case GuideDirection::East:
            return "e";
        case GuideDirection::West:
            return "w";
    }
    // Likewise, this is reached only for a direction outside the four.
    return "?";
}

std::string visibleBytes(std::string_view bytes) { return visible(bytes); }

int runScope(const Args& args) {
    auto routing = parseScopeRouting(args, std::cerr);
    // The action is parsed only when the routing parsed, so at most one usage error is printed
    // before the usage text.
    auto action = routing ? parseScopeAction(args.positional, std::cerr) : std::nullopt;
    if (!routing || !action) {
        printUsage(std::cerr, "scope");
        return 2;
    }
    DeviceOptions devices;
    // Either --simulator or the environment selects the simulator, and the serial device is the
    // --port value if one was given.
    devices.simulator = args.has("--simulator") || simulatorRequestedByEnvironment();
    devices.serialDevice = routing->device;
    // On the simulator the clock is virtual: a two-second pulse passes at once.
    CliContext ctx(args, devices.simulator ? CliClock::Virtual : CliClock::Steady);
    if (!ctx.loadSettings()) return 1;
    Workspace& ws = ctx.workspace();
    const InstalledDevices installed = installDevices(ws, devices);
    TelescopeLink& link = ws.telescope;
    // prepareLink works from the settings, and the command-line overrides are applied after it.
    prepareLink(link, ws.settings);
    link.prepared = true;
    // The command line's choices hold for this run only; the settings keep theirs.
    if (routing->route) {
        link.config.route = *routing->route;
        // A box-port route (0 or 1) also becomes the telescope port, while the PC route leaves the
        // port as prepared.
        if (*routing->route != kPcRoute) link.config.telescopePort = *routing->route;
    }
    if (routing->drive) link.config.drive = *routing->drive;
    // The rate is always set, and without --rate it is Slew.
    link.commands.rate = routing->rate;
    if (args.has("--trace"))
        link.trace = [](const SerialTraceEntry& e) {
            std::cerr << e.timeMs << (e.direction == TraceDirection::Sent ? " > " : " < ") << e.device << " "
                      << visible(e.bytes) << "\n";
        };
    if (args.has("--trace") && !installed.ownMountDevice.empty())
        std::cerr << "the simulated mount answers on " << installed.ownMountDevice << "\n";
    return perform(link, *action, std::cout);
}

}  // namespace vesperin::cli

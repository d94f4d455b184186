#pragma once
// The telescope commands of vesperin-cli: scope (drive a mount, the guide
// port, an AO unit or the accessory as the telescope dialog and the camera
// dialogs do) and sim-mount (the simulated mount on a pseudo-terminal).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "core/guide_direction.h"
#include "telescope/ao_unit.h"
#include "telescope/telescope_control_model.h"

namespace vesperin::cli {

int runScope(const Args& args);
int runSimMount(const Args& args);

inline const std::vector<std::string> kScopeOptionsWithValue = {"--port", "--route", "--drive", "--rate"};

// One action of the scope command, as parsed.
struct ScopeAction {
    enum class Kind {
        GoToMessier,
        GoToCngc,
        GoToPlanet,
        GoToRaDec,
        Info,
        Move,
        Pulse,
        Focus,
        Stop,
        AoStep,
        AoMount,
        AoCentre,
        AoCentralise,
        Accessory,
    };
    Kind kind = Kind::Info;
    std::string number;            // goto messier / cngc: as typed, for the dialog's rules
    int planetControl = 0;         // goto planet
    CoordinateFields coordinates;  // goto radec
    GuideDirection direction = GuideDirection::North;
    int amount = 0;  // milliseconds, or AO steps
    FocusDirection focusDirection = FocusDirection::In;
    FocusSpeed focusSpeed = FocusSpeed::Slow;
    AccessoryStep accessory = AccessoryStep::First;
};

// Where the commands go, from --route, --port and --drive; the settings decide what is not given.
struct ScopeRouting {
    std::optional<int> route;           // 0, 1: box port; 3: PC
    std::optional<std::string> device;  // --port
    std::optional<DriveMethod> drive;
    Lx200Rate rate = Lx200Rate::Slew;  // --rate, for move (the dialog starts at "Slew")
};

// "n", "s", "e", "w".
std::string directionName(GuideDirection direction);
// Printable characters as they are, others as \xNN.
std::string visibleBytes(std::string_view bytes);

// nullopt after a usage error was printed on `err`.
std::optional<ScopeAction> parseScopeAction(const std::vector<std::string>& words, std::ostream& err);
std::optional<ScopeRouting> parseScopeRouting(const Args& args, std::ostream& err);

}  // namespace vesperin::cli

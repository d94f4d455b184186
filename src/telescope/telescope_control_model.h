#pragma once
// The rules of the telescope dialogs, for the Qt dialogs to show and bind and
// for the command line and tests to drive: which object a GoTo asks for and
// when it is refused (nothing is sent then), the planets, the co-ordinate
// limits, the hold-to-move arrows (one move while held, the stops on release),
// the speed and focus radios, and what the dialog shows.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "telescope/mount_operations.h"
#include "telescope/telescope_control_ids.h"

namespace vesperin {

struct PlanetButton {
    int controlId;
    const char* caption;
    int number;  // in the mount's star library (Earth, 903, has no button)
};
inline constexpr std::array<PlanetButton, 8> kPlanetButtons{{{scopeid::kMercury, "Mercury", 901},
                                                             {scopeid::kVenus, "Venus", 902},
                                                             {scopeid::kMars, "Mars", 904},
                                                             {scopeid::kJupiter, "Jupiter", 905},
                                                             {scopeid::kSaturn, "Saturn", 906},
                                                             {scopeid::kUranus, "Uranus", 907},
                                                             {scopeid::kNeptune, "Neptune", 908},
                                                             {scopeid::kPluto, "Pluto", 909}}};

inline constexpr int kHighestMessier = 110;
inline constexpr int kHighestCngc = 7815;

// An edit field read as a signed integer: anything that is not one reads as 0.
// `negative` keeps a minus sign that the value cannot (as in "-0").
struct DialogInteger {
    int value = 0;
    bool negative = false;
};
DialogInteger readDialogInteger(std::string_view text);

struct LibraryTarget {
    LibraryKind kind;
    int number;
};
// Messier 1 to 110 wins; else CNGC 1 to 7815; else nothing (out of range).
std::optional<LibraryTarget> chooseLibraryTarget(int messier, int cngc);

struct CoordinateFields {
    std::string raHours, raMinutes, decDegrees, decMinutes;
};
// 0 <= hours < 24, 0 <= minutes < 60, -89 <= degrees < 90, 0 <= Dec minutes < 60.
std::optional<CoordinateTarget> chooseCoordinates(const CoordinateFields& fields);

// A scroll bar's notification: a line either way (left or up is back), or the end of scrolling.
enum class ArrowEvent { LineBack, LineForward, End };

enum class GoToStatus { Refused, Sent };
struct GoToOutcome {
    GoToStatus status = GoToStatus::Sent;
    SlewOutcome slew;  // when sent
};

class TelescopeControlModel {
public:
    explicit TelescopeControlModel(TelescopeLink& link) : link_(link) {}

    enum class Dialog { Lx200, GuidePort };
    // Opening "Telescope Control": the first time in a run the settings are
    // loaded ("Unable to load INI file, ..." and a rewrite when they cannot
    // be) and the link is prepared. Says which dialog opens.
    Dialog open();

    // "GoTo Object" with the two fields' texts; a refusal is shown in its box.
    GoToOutcome goToObject(std::string_view messierText, std::string_view cngcText);
    GoToOutcome goToPlanet(int controlId);
    // "Go To " with the four co-ordinate fields.
    GoToOutcome goToCoordinates(const CoordinateFields& fields);

    // Scroll bars 118, 119 (manual moves) and 124 (focus) of the LX200 dialog.
    ScopeResult arrow(int barId, ArrowEvent event);
    // Scroll bars 101 and 102 of "Move Telescope": guide-port moves along the direction map.
    ScopeResult guidePortArrow(int barId, ArrowEvent event);

    // The speed radios (120 to 123) and the focus speed radios (125, 126).
    void selectRadio(int controlId);

    // What the repaint shows: field 117, the checked speed and focus radios.
    const std::string& infoText() const { return link_.objectInfo; }
    int checkedRateRadio() const;
    int checkedFocusRadio() const;
    char slewResult() const { return slewResult_; }
    bool moving() const { return link_.moving; }
    bool focusMoving() const { return link_.focusMoving; }

    // "Help": the help box.
    void showHelp();

private:
    GoToOutcome refuse(const char* text, const char* caption);
    GoToOutcome sent(const SlewOutcome& slew);

    TelescopeLink& link_;
    char slewResult_ = '0';
};

}  // namespace vesperin

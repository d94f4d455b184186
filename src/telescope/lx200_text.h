#pragma once
// The LX200 command texts the program sends and the replies it reads, as pure
// functions. Every command starts with a '#' before its ':' (the mount takes
// the '#' as an empty command, which also ends anything left unterminated).

#include <optional>
#include <string>
#include <string_view>

#include "core/guide_direction.h"

namespace vesperin {

// The four slew speeds of the manual moves, fastest first.
enum class Lx200Rate { Slew, Find, Centre, Guide };
enum class FocusSpeed { Fast, Slow };
enum class FocusDirection { In, Out };
// The mount's object library: Messier, CNGC, or its star list (where the planets are 901 to 909).
enum class LibraryKind { Messier, Cngc, Star };

std::string rateCommand(Lx200Rate rate);                // "#:RS#", "#:RM#", "#:RC#", "#:RG#"
std::string moveCommand(GuideDirection direction);      // "#:Mn#", "#:Ms#", "#:Me#", "#:Mw#"
std::string stopCommand(GuideDirection direction);      // "#:Qn#", ...
std::string focusSpeedCommand(FocusSpeed speed);        // "#:FF#", "#:FS#"
std::string focusDirectionCommand(FocusDirection dir);  // "#:F+#" in, "#:F-#" out
inline constexpr std::string_view kFocusStopCommand = "#:FQ#";
inline constexpr std::string_view kObjectInfoCommand = "#:LI#";
inline constexpr std::string_view kSlewCommand = "#:MS#";

// "#:LM 0110#": the library selection, ten bytes; numbers beyond four digits
// are cut to the last four, as the mount reads them.
std::string libraryCommand(LibraryKind kind, int number);
// "#:Sr 05:35.0": twelve bytes, without a closing '#' (the next command's
// leading '#' ends it).
std::string raCommand(int hours, int minutes);
// "#:Sd -05*27": eleven bytes, likewise. The sign is sent apart from the
// degrees so that -0 degrees 30 minutes can be said.
std::string decCommand(bool negative, int degrees, int minutes);

// The text of a reply up to its first '#', at most 33 characters (the object
// info and the slew result text).
inline constexpr std::size_t kReplyTextLimit = 33;
std::string replyText(std::string_view reply);

// What the mount makes of one command (the text between ':' and '#'); the
// simulated mount reads the program's commands with it.
struct Lx200Command {
    enum class Kind {
        Unknown,
        Rate,        // rate
        Move,        // direction
        Stop,        // direction, or all when `allAxes`
        FocusSpeed,  // focusSpeed
        Focus,       // focusDirection
        FocusStop,
        SelectObject,  // library, number
        ObjectInfo,
        SetRa,   // hours, minutes, tenths (minutes)
        SetDec,  // negative, degrees, minutes
        Slew,
    };
    Kind kind = Kind::Unknown;
    Lx200Rate rate = Lx200Rate::Slew;
    GuideDirection direction = GuideDirection::North;
    bool allAxes = false;
    FocusSpeed focusSpeed = FocusSpeed::Slow;
    FocusDirection focusDirection = FocusDirection::In;
    LibraryKind library = LibraryKind::Messier;
    int number = 0;
    bool negative = false;
    int first = 0, second = 0, tenths = 0;  // hours or degrees, minutes, tenths of a minute
};

// `body` is the command without its ':' and '#', e.g. "LM 0110" or "Sr 05:35.0".
Lx200Command decodeLx200(std::string_view body);

}  // namespace vesperin

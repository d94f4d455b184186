#pragma once
// The mount operations: timed moves (LX200 and guide port), manual moves,
// focuser, object info and the two GoTos. Every wait is on the program's
// clock, so a two-second pulse passes at once on a test's virtual clock.
// An operation stops at its first failed transfer (the failure was shown once)
// except that a move, once started, is always sent its stop.

#include <string>

#include "telescope/telescope_link.h"

namespace vesperin {

inline constexpr const char* kNoReplyText = "No reply from the telescope";

// The guide-port relay of a direction: north 4, east 8, west 1, south 2.
std::uint8_t guidePortBitsFor(GuideDirection direction);

// "#:RG#", the move, the matching stop `durationMs` after the move was sent;
// with the guide-port drive, the timed guide-port move instead.
ScopeResult timedLx200Move(TelescopeLink& link, GuideDirection direction, int durationMs);
// The direction's relay closed for `durationMs`, then all open and a 300 ms rest.
ScopeResult timedGuidePortMove(TelescopeLink& link, GuideDirection direction, int durationMs);
// The direction's relay closed until stopGuidePort.
ScopeResult startGuidePortMove(TelescopeLink& link, GuideDirection direction);
ScopeResult stopGuidePort(TelescopeLink& link);

// The rate command, then the move command (the link's in-place texts).
ScopeResult manualMoveStart(TelescopeLink& link);
// The four stops; the moving flag is cleared.
ScopeResult stopAll(TelescopeLink& link);
// The focus speed command, then the focus direction command.
ScopeResult focusStart(TelescopeLink& link);
// "#:FQ#"; the moving flag is cleared.
ScopeResult focusStop(TelescopeLink& link);

// "#:LI#", 200 ms, the 33-byte answer into the object info text (emptied first).
ScopeResult objectInfo(TelescopeLink& link);

struct SlewOutcome {
    ScopeResult result = ScopeResult::Ok;
    bool accepted() const { return result == ScopeResult::Ok && slewResult == '0'; }
    char slewResult = '0';  // the first byte of the mount's answer
    std::string text;       // a refusal's text up to its '#'
};

// The library selection, the object info, a beep, "#:MS#", 500 ms, the slew result.
SlewOutcome libraryGoTo(TelescopeLink& link, LibraryKind kind, int number);

struct CoordinateTarget {
    int raHours = 0, raMinutes = 0;
    bool decNegative = false;  // the Dec sign, apart from the degrees so that -0 degrees can be said
    int decDegrees = 0, decMinutes = 0;
};

// "#:Sr", "#:Sd", "#:LI#", a beep, "#:MS#", the slew result. The answers to
// the first three are read and dropped first, so that the slew result read is
// the answer to "#:MS#".
SlewOutcome coordinateGoTo(TelescopeLink& link, const CoordinateTarget& target);

}  // namespace vesperin

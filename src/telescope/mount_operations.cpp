/*
 * Carries out the mount operations as fixed sequences of sends, clock waits and reads over the
 * link. Commands go to the configured telescope port through sendCommand, and sendAll stops a
 * sequence at the first transfer that is not Ok. Timed moves take their start time just before the
 * move is sent, so the duration is measured from the move itself rather than from entry. Both
 * GoTos end in one slew step that beeps, sends "#:MS#", waits, then copies the link's slew result
 * and text into the outcome.
 */
#include "telescope/mount_operations.h"

#include "camera/command_block.h"
#include "core/messages.h"

namespace vesperin {

namespace {

// Waits in milliseconds on the program's clock, used by the operations below.
inline constexpr std::uint32_t kRateSettleMs = 20;
inline constexpr std::uint32_t kAfterMoveMs = 4;
inline constexpr std::uint32_t kGuidePortLeadMs = 10;
inline constexpr std::uint32_t kGuidePortRestMs = 300;
inline constexpr std::uint32_t kGuidePortStartMs = 1;
inline constexpr std::uint32_t kObjectInfoWaitMs = 200;
inline constexpr std::uint32_t kLibrarySlewWaitMs = 500;
inline constexpr std::uint32_t kCoordinateWaitMs = 1;

int mountPort(const TelescopeLink& link) { return link.config.telescopePort; }
Clock& clockOf(TelescopeLink& link) { return link.ws.platform.clock; }

ScopeResult sendAll(TelescopeLink& link, std::initializer_list<std::string> commands) {
    for (const std::string& c : commands)
        if (ScopeResult r = sendCommand(link, mountPort(link), c); r != ScopeResult::Ok) return r;
    return ScopeResult::Ok;
}

// "#:MS#" after `waitMs`, then its answer; a mount that does not answer is reported once.
SlewOutcome slew(TelescopeLink& link, std::uint32_t waitMs) {
    SlewOutcome out;
    link.ws.platform.beeper.beep();
    out.result = sendCommand(link, mountPort(link), std::string(kSlewCommand));
    if (out.result != ScopeResult::Ok) return out;
    clockOf(link).sleepMs(waitMs);
    out.result = readSlewResult(link, mountPort(link));
    // Only a missing answer is reported here; other failures go back to the caller unchanged.
    if (out.result == ScopeResult::NoReply) showMessage(link.ws.platform.messenger, kCallerTextMessage, kNoReplyText);
    if (out.result != ScopeResult::Ok) return out;
    out.slewResult = link.slewResult;
    out.text = link.slewResultText;
    return out;
}

}  // namespace

std::uint8_t guidePortBitsFor(GuideDirection direction) {
    switch (direction) {
        case GuideDirection::North:
            return kGuideNorth;
        case GuideDirection::South:
            return kGuideSouth;
        case GuideDirection::East:
            return kGuideEast;
        case GuideDirection::West:
            return kGuideWest;
    }
    // A value outside the four directions opens every relay.
    return 0;
}

ScopeResult timedLx200Move(TelescopeLink& link, GuideDirection direction, int durationMs) {
    if (link.config.drive == DriveMethod::GuidePort) return timedGuidePortMove(link, direction, durationMs);
    Clock& clock = clockOf(link);
    const std::uint32_t entry = clock.milliseconds();
    if (ScopeResult r = sendCommand(link, mountPort(link), rateCommand(Lx200Rate::Guide)); r != ScopeResult::Ok)
        return r;
    // Worked: entering at 1000 ms, the move goes out no earlier than 1020 ms. With durationMs 500
    // and the move sent at 1021, the stop goes out at 1521.
    waitUntil(clock, entry + kRateSettleMs);
    const std::uint32_t start = clock.milliseconds();
    if (ScopeResult r = sendCommand(link, mountPort(link), moveCommand(direction)); r != ScopeResult::Ok) return r;
    // A negative duration counts as zero, so the stop follows the move at once.
    waitUntil(clock, start + static_cast<std::uint32_t>(std::max(0, durationMs)));
    // Sent whatever happened during the wait, so a move that went out always gets its stop; the
    // stop's result is the one returned.
    const ScopeResult r = sendCommand(link, mountPort(link), stopCommand(direction));
    clock.sleepMs(kAfterMoveMs);
    return r;
}

ScopeResult timedGuidePortMove(TelescopeLink& link, GuideDirection direction, int durationMs) {
    Clock& clock = clockOf(link);
    // Worked: a 500 ms pulse takes about 10 + 500 + 300 = 810 ms in all, counting the lead and the
    // rest.
    waitUntil(clock, clock.milliseconds() + kGuidePortLeadMs);
    const std::uint32_t start = clock.milliseconds();
    if (ScopeResult r = writeGuidePort(link, guidePortBitsFor(direction)); r != ScopeResult::Ok) return r;
    waitUntil(clock, start + static_cast<std::uint32_t>(std::max(0, durationMs)));
    const ScopeResult r = writeGuidePort(link, 0);
    clock.sleepMs(kGuidePortRestMs);
    return r;
}

ScopeResult startGuidePortMove(TelescopeLink& link, GuideDirection direction) {
    // The relay stays closed after this returns, until stopGuidePort is called.
    clockOf(link).sleepMs(kGuidePortStartMs);
    return writeGuidePort(link, guidePortBitsFor(direction));
}

ScopeResult stopGuidePort(TelescopeLink& link) { return writeGuidePort(link, 0); }

ScopeResult manualMoveStart(TelescopeLink& link) {
    return sendAll(link, {rateCommand(link.commands.rate), moveCommand(link.commands.move)});
}

ScopeResult stopAll(TelescopeLink& link) {
    // Cleared before sending, so the flag is false even when a stop fails to go out.
    link.moving = false;
    return sendAll(link, {stopCommand(GuideDirection::North), stopCommand(GuideDirection::South),
                          stopCommand(GuideDirection::East), stopCommand(GuideDirection::West)});
}

ScopeResult focusStart(TelescopeLink& link) {
    return sendAll(link,
                   {focusSpeedCommand(link.commands.focusSpeed), focusDirectionCommand(link.commands.focusDirection)});
}

ScopeResult focusStop(TelescopeLink& link) {
    link.moving = false;
    return sendCommand(link, mountPort(link), std::string(kFocusStopCommand));
}

ScopeResult objectInfo(TelescopeLink& link) {
    // Emptied first, so a mount that does not answer leaves no stale text.
    link.objectInfo.clear();
    if (ScopeResult r = sendCommand(link, mountPort(link), std::string(kObjectInfoCommand)); r != ScopeResult::Ok)
        return r;
    clockOf(link).sleepMs(kObjectInfoWaitMs);
    return readReply(link, mountPort(link), kObjectInfoBytes);
}

SlewOutcome libraryGoTo(TelescopeLink& link, LibraryKind kind, int number) {
    SlewOutcome out;
    // Reset to '0' before any transfer, so an earlier GoTo's refusal code is not carried into this
    // one.
    link.slewResult = '0';
    out.result = sendCommand(link, mountPort(link), libraryCommand(kind, number));
    if (out.result != ScopeResult::Ok) return out;
    // A mount without object descriptions still slews: a silent "#:LI#" leaves the text empty.
    out.result = objectInfo(link);
    // NoReply from the object info is let through so the slew still runs; any other failure ends
    // the GoTo before "#:MS#".
    if (out.result != ScopeResult::Ok && out.result != ScopeResult::NoReply) return out;
    return slew(link, kLibrarySlewWaitMs);
}

SlewOutcome coordinateGoTo(TelescopeLink& link, const CoordinateTarget& t) {
    SlewOutcome out;
    link.slewResult = '0';
    out.result =
        sendAll(link, {raCommand(t.raHours, t.raMinutes), decCommand(t.decNegative, t.decDegrees, t.decMinutes),
                       std::string(kObjectInfoCommand)});
    if (out.result != ScopeResult::Ok) return out;
    // One millisecond for the answers to arrive; the queued answers are then read and dropped.
    clockOf(link).sleepMs(kCoordinateWaitMs);
    // The mount answers "#:Sr" and "#:Sd" with '1' and "#:LI#" with a text; left
    // queued, they would be read as the slew result.
    out.result = discardReplies(link, mountPort(link));
    if (out.result != ScopeResult::Ok) return out;
    return slew(link, kCoordinateWaitMs);
}

}  // namespace vesperin

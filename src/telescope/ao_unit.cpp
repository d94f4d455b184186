/*
 * Drives the AO unit over the serial link and keeps AoState's running position for each axis, with
 * north and east positive. Guide steps are counted before the ±80 check and then sent. Beyond ±50
 * an axis also bumps the mount, at most once per 700 ms. In guide-port mode the AO calls instead
 * pulse or open the guide-port relays; only centraliseAo then touches the positions.
 */
#include "telescope/ao_unit.h"

#include <algorithm>
#include <cstdlib>

#include "core/settings_letters.h"
#include "telescope/ao_text.h"
#include "telescope/mount_operations.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kPulseLeadMs = 10;
inline constexpr std::uint32_t kPulseRestMs = 300;
inline constexpr std::uint32_t kCentreStepRestMs = 300;
inline constexpr std::uint32_t kNorthBumpRestMs = 100;

void account(AoState& ao, GuideDirection direction, int count) {
    switch (direction) {
        case GuideDirection::North:
            ao.y += count;
            break;
        case GuideDirection::South:
            ao.y -= count;
            break;
        case GuideDirection::East:
            ao.x += count;
            break;
        case GuideDirection::West:
            ao.x -= count;
            break;
    }
}

bool within(int position, int limit) { return position >= -limit && position <= limit; }

int bumpDuration(int rate, bool halfRate) {
    // A rate of 0 (or less) cannot come from training; it is taken as 1 rather than divided by.
    const int duration = kAoBumpBase / std::max(1, rate);
    // A default rate of 6 gives 400 / 6 = 66 ms, or 33 ms at half rate.
    return halfRate ? duration / 2 : duration;
}

}  // namespace

AoOptions aoOptionsFrom(const SettingsRecord& s) {
    AoOptions o;
    o.guidePortMode = s.aoOption;
    o.halfRate = s.selectHalfRate;
    for (std::size_t i = 0; i < 4; ++i) o.mountLetters[i] = aoMountLetter(s.aoMountDirections[i]);
    o.defaultRaRate = s.guideRaPixelsPerSec;
    o.defaultDecRate = s.guideDecPixelsPerSec;
    return o;
}

ScopeResult guidePortPulse(TelescopeLink& link, GuideDirection direction, int ms) {
    Clock& clock = link.ws.platform.clock;
    // The pulse is timed from start, taken before the relay write, so the write's own time counts
    // toward `ms`.
    waitUntil(clock, clock.milliseconds() + kPulseLeadMs);
    const std::uint32_t start = clock.milliseconds();
    // If closing the relay fails, the port is not written with 0 and no rest follows.
    if (ScopeResult r = writeGuidePort(link, guidePortBitsFor(direction)); r != ScopeResult::Ok) return r;
    waitUntil(clock, start + static_cast<std::uint32_t>(std::max(0, ms)));
    const ScopeResult r = writeGuidePort(link, 0);
    clock.sleepMs(kPulseRestMs);
    return r;
}

AoStepOutcome aoGuideStep(TelescopeLink& link, const AoOptions& options, GuideDirection direction, int count) {
    AoStepOutcome out;
    if (options.guidePortMode) {
        out.result = guidePortPulse(link, direction, count);
        return out;
    }
    AoState& ao = link.ao;
    const std::string command = aoGuideStepCommand(aoLetter(direction), count);
    // North 10 from y = 75 makes y = 85. That step is refused with result Ok and atLimit set.
    account(ao, direction, count);
    // The refused count stays in the positions, so steps back bring them in again.
    if (!within(ao.y, kAoLimit) || !within(ao.x, kAoLimit)) {
        ao.atLimit = out.atLimit = true;
        return out;
    }
    out.result = aoSend(link, command);
    // A failed send leaves the new position counted and atLimit as it was.
    if (out.result != ScopeResult::Ok) return out;
    ao.atLimit = false;
    if (within(ao.y, kAoBumpAbove) && within(ao.x, kAoBumpAbove)) return out;
    Clock& clock = link.ws.platform.clock;
    const std::uint32_t now = clock.milliseconds();
    // Unsigned subtraction keeps the 700 ms throttle right across the millisecond counter's wrap.
    if (ao.lastBumpMs && now - *ao.lastBumpMs <= kAoBumpThrottleMs) return out;
    ao.lastBumpMs = now;
    if (!within(ao.y, kAoBumpAbove)) {
        // The y axis bumps with the first two mount letters and the RA rate, the x axis with the
        // last two and the Dec rate. Bumps leave ao.x and ao.y unchanged. When both axes bump,
        // bumpLetter ends as the x letter, and only the y letter goes to lastBumpLetter.
        const char letter = ao.y > kAoBumpAbove ? options.mountLetters[0] : options.mountLetters[1];
        ao.lastBumpLetter = out.bumpLetter = letter;
        out.result = aoSend(link, aoMountMoveCommand(letter, bumpDuration(options.defaultRaRate, options.halfRate)));
        if (out.result != ScopeResult::Ok) return out;
        clock.sleepMs(kNorthBumpRestMs);
    }
    if (!within(ao.x, kAoBumpAbove)) {
        const char letter = ao.x > kAoBumpAbove ? options.mountLetters[2] : options.mountLetters[3];
        out.bumpLetter = letter;
        out.result = aoSend(link, aoMountMoveCommand(letter, bumpDuration(options.defaultDecRate, options.halfRate)));
    }
    return out;
}

ScopeResult aoMountMove(TelescopeLink& link, const AoOptions& options, GuideDirection direction, int count) {
    if (options.guidePortMode) return guidePortPulse(link, direction, count);
    account(link.ao, direction, count);
    return aoSend(link, aoMountMoveCommand(aoLetter(direction), count));
}

ScopeResult aoReturnToCentre(TelescopeLink& link, const AoOptions& options) {
    AoState& ao = link.ao;
    if (options.guidePortMode) return writeGuidePort(link, 0);
    Clock& clock = link.ws.platform.clock;
    ScopeResult r = ScopeResult::Ok;
    if (ao.y != 0) {
        // Each axis steps back by its whole position: y = 12 sends "GS00012" and x = -7 sends
        // "GT00007". The x step is skipped if the y send failed, but both positions are zeroed
        // either way.
        r = aoSend(link, aoGuideStepCommand(ao.y > 0 ? 'S' : 'N', std::abs(ao.y)));
        clock.sleepMs(kCentreStepRestMs);
    }
    if (r == ScopeResult::Ok && ao.x != 0) {
        r = aoSend(link, aoGuideStepCommand(ao.x > 0 ? 'W' : 'T', std::abs(ao.x)));
        clock.sleepMs(kCentreStepRestMs);
    }
    ao.y = ao.x = 0;
    return r;
}

ScopeResult centraliseAo(TelescopeLink& link, const AoOptions& options) {
    // Positions are cleared before the send, in both modes, whatever the send returns.
    link.ao.y = link.ao.x = 0;
    if (options.guidePortMode) return writeGuidePort(link, 0);
    return aoSend(link, kAoCentreCommand);
}

void swapMountNorthSouth(std::array<char, 4>& letters) { std::swap(letters[0], letters[1]); }
void swapMountEastWest(std::array<char, 4>& letters) { std::swap(letters[2], letters[3]); }
void swapAoUpDown(DirectionMap& map) { std::swap(map[2], map[3]); }
void swapAoLeftRight(DirectionMap& map) { std::swap(map[0], map[1]); }

ScopeResult stepAccessory(TelescopeLink& link, AccessoryStep step) {
    AoState& ao = link.ao;
    // With highest 5, Next from 5 gives 1 and Previous from 1 gives 5.
    const int highest = std::max(1, ao.accessoryHighest);
    switch (step) {
        case AccessoryStep::First:
            ao.accessoryPosition = 1;
            break;
        case AccessoryStep::Next:
            ao.accessoryPosition = ao.accessoryPosition >= highest ? 1 : ao.accessoryPosition + 1;
            break;
        case AccessoryStep::Previous:
            ao.accessoryPosition = ao.accessoryPosition <= 1 ? highest : ao.accessoryPosition - 1;
            break;
    }
    return sendCommand(link, ao.accessoryPort, accessoryCommand(ao.accessoryPosition));
}

}  // namespace vesperin

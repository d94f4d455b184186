#pragma once
// The AO unit: guide steps with the position bookkeeping, the ±80 limit and
// the bump that hands a large offset to the mount; mount moves through the
// AO's guide output; return to centre and centralise. In guide-port mode the
// same commands pulse the box's guide port instead. And the serial
// accessory's position command.
//
// The guide port is active-high everywhere (west 1, south 2, north 4, east 8,
// 0 all open): a guide-port pulse closes the one relay of its direction and
// ends with 0, and centralising in guide-port mode opens every relay.

#include <array>

#include "core/settings_record.h"
#include "telescope/telescope_link.h"

namespace vesperin {

inline constexpr int kAoLimit = 80;      // a guide step beyond this position is not sent
inline constexpr int kAoBumpAbove = 50;  // beyond this the mount is bumped
inline constexpr std::uint32_t kAoBumpThrottleMs = 700;
inline constexpr int kAoBumpBase = 400;  // bump duration = this / the default rate (ms)

struct AoOptions {
    bool guidePortMode = false;                            // the AO commands pulse the guide port
    bool halfRate = true;                                  // "Select half rate": bumps half as long
    std::array<char, 4> mountLetters{'N', 'S', 'T', 'W'};  // bump north, south, east, west
    int defaultRaRate = 6;                                 // pixels per second, the guider's Default column
    int defaultDecRate = 6;
};

// The options as the settings hold them: the AO option flag is the guide-port
// mode, the AO direction letters are the mount letters.
AoOptions aoOptionsFrom(const SettingsRecord& settings);

struct AoStepOutcome {
    ScopeResult result = ScopeResult::Ok;
    bool atLimit = false;  // not sent: a position passed ±80
    char bumpLetter = 0;   // the last bump sent by this step, 0 for none
};

// The AO direction's pulse on the guide port (guide-port mode): the relay for
// `ms`, then 0 and a 300 ms rest.
ScopeResult guidePortPulse(TelescopeLink& link, GuideDirection direction, int ms);
AoStepOutcome aoGuideStep(TelescopeLink& link, const AoOptions& options, GuideDirection direction, int count);
ScopeResult aoMountMove(TelescopeLink& link, const AoOptions& options, GuideDirection direction, int count);
ScopeResult aoReturnToCentre(TelescopeLink& link, const AoOptions& options);
ScopeResult centraliseAo(TelescopeLink& link, const AoOptions& options);

// The swaps of the camera dialogs. "Swap Mount N/S" and "Swap Mount E/W"
// exchange the first two and the last two mount letters; "Swap AO Up/Down"
// and "Swap AO Left/Right" exchange entries 2 and 3, and 0 and 1, of the AO
// direction map (kInitialAoDirections).
void swapMountNorthSouth(std::array<char, 4>& mountLetters);
void swapMountEastWest(std::array<char, 4>& mountLetters);
void swapAoUpDown(DirectionMap& aoDirections);
void swapAoLeftRight(DirectionMap& aoDirections);

enum class AccessoryStep { First, Next, Previous };
// Moves the accessory position (wrapping between 1 and the highest) and sends
// its four bytes to the accessory port.
ScopeResult stepAccessory(TelescopeLink& link, AccessoryStep step);

}  // namespace vesperin

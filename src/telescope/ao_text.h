#pragma once
// The AO unit's command texts and the serial accessory's position command, as
// pure functions. AO commands are seven bytes with no terminator: a command
// letter, a direction letter and a five-digit count.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/guide_direction.h"

namespace vesperin {

inline constexpr std::size_t kAoCommandBytes = 7;

// The AO unit's direction letters: 'N', 'S', 'T' (east), 'W'.
char aoLetter(GuideDirection direction);

// "GN00001": tilt the AO by `steps` in `letter`'s direction.
std::string aoGuideStepCommand(char letter, int steps);
// "MN00100": drive the mount through the AO's guide output.
std::string aoMountMoveCommand(char letter, int count);
inline constexpr std::string_view kAoCentreCommand = "K";

// The accessory's four bytes: 0xA5, 0x01, the position, 0xA6 + the position.
std::string accessoryCommand(int position);

// What the AO unit reads in one command (for the simulated unit).
struct AoCommand {
    enum class Kind { Unknown, GuideStep, MountMove, Centre };
    Kind kind = Kind::Unknown;
    char letter = 'N';
    int count = 0;
};
// `bytes` is a whole command: seven bytes for 'G' and 'M', one for 'K'.
AoCommand decodeAo(std::string_view bytes);

// The accessory position a four-byte command carries; nullopt when its check byte is wrong.
std::optional<int> decodeAccessory(std::string_view bytes);

}  // namespace vesperin

#pragma once
// The command blocks the program sends to the interface box, as pure functions
// over the link's 64-byte command block. Each encoder zeroes the first bytes the
// box protocol zeroes for that command, fills its fields and returns the number
// of bytes to write (the transfer count). Multi-byte fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesperin {

inline constexpr std::size_t kCommandBlockBytes = 64;
using CommandBlockBytes = std::array<std::uint8_t, kCommandBlockBytes>;

inline constexpr std::uint8_t kRequestOut = 0x40;  // host sends data or nothing
inline constexpr std::uint8_t kRequestIn = 0xC0;   // data flows back (model query)

enum class BoxCommand : std::uint8_t {
    Synchronise = 0,
    Clear = 1,
    DelayedRead = 2,    // the box waits the delay, then reads
    ImmediateRead = 3,  // read at once
    GuidePort = 9,
    SerialWrite = 10,
    SerialRead = 11,
    ModelQuery = 14,
};

inline constexpr std::uint8_t kClearFull = 0;   // starts an exposure
inline constexpr std::uint8_t kClearKeep = 8;   // leaves the exposing image intact
inline constexpr std::uint16_t kMainCamera = 0;
inline constexpr std::uint16_t kGuiderCamera = 1;

// Field selector (value of the read commands).
inline constexpr std::uint8_t kFieldFirst = 1;   // even frame lines
inline constexpr std::uint8_t kFieldSecond = 2;  // odd frame lines
inline constexpr std::uint8_t kFieldBoth = 3;    // both fields summed: 290 lines of twice the charge

// Guide-port relay bits; 0 opens every relay.
inline constexpr std::uint8_t kGuideWest = 1;
inline constexpr std::uint8_t kGuideSouth = 2;
inline constexpr std::uint8_t kGuideNorth = 4;
inline constexpr std::uint8_t kGuideEast = 8;

// The text of one serial write must fit the block after its 8-byte header.
inline constexpr std::size_t kSerialTextLimit = kCommandBlockBytes - 8;

struct ImageWindow {
    std::uint16_t x = 0;       // pixels from the left of the sensor
    std::uint16_t y = 0;       // lines from the top of the field
    std::uint16_t width = 0;   // pixels
    std::uint16_t height = 0;  // lines per field
    std::uint8_t horizontalBinning = 1;
    std::uint8_t verticalBinning = 1;
};

int encodeSynchronise(CommandBlockBytes& block);
int encodeClear(CommandBlockBytes& block, std::uint8_t value, std::uint16_t camera);
int encodeModelQuery(CommandBlockBytes& block);
int encodeDelayedRead(CommandBlockBytes& block, std::uint8_t fieldSelector, std::uint16_t camera,
                      const ImageWindow& window, std::uint16_t delayMs);
int encodeImmediateRead(CommandBlockBytes& block, std::uint8_t fieldSelector, std::uint16_t camera,
                        const ImageWindow& window);
int encodeGuidePort(CommandBlockBytes& block, std::uint8_t bits);
// nullopt when the text does not fit (more than 56 bytes): nothing is changed.
std::optional<int> encodeSerialWrite(CommandBlockBytes& block, std::uint16_t port, std::string_view text);
int encodeSerialRead(CommandBlockBytes& block, std::uint16_t port, std::uint8_t length);

// What a command block says, as the box sees it.
struct DecodedCommand {
    std::uint8_t requestType = 0;
    std::uint8_t code = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
    ImageWindow window;            // read commands
    std::uint16_t delayMs = 0;     // command 2
    std::string_view parameters;   // the bytes after the header that were sent
};

// nullopt for a block shorter than its 8-byte header.
std::optional<DecodedCommand> decodeCommand(const std::uint8_t* bytes, std::size_t count);

}  // namespace vesperin

/*
 * Formats the AO unit's seven-byte commands and the accessory's four-byte position command.
 * decodeAo and decodeAccessory read back what the formatters write.
 */
#include "telescope/ao_text.h"

#include <cctype>
#include <cstdio>

namespace vesperin {

namespace {

std::string sevenBytes(char command, char letter, int count) {
    char text[24];
    // %.5d pads the count to at least five digits. substr keeps seven bytes, so a six-digit count
    // such as 123456 leaves "GN12345".
    std::snprintf(text, sizeof text, "%c%c%.5d", command, letter, count);
    return std::string(text).substr(0, kAoCommandBytes);
}

}  // namespace

char aoLetter(GuideDirection direction) {
    switch (direction) {
        case GuideDirection::North:
            return 'N';
        case GuideDirection::South:
            return 'S';
        case GuideDirection::East:
            return 'T';
        case GuideDirection::West:
            return 'W';
    }
    // Reached only for a value outside the four named directions.
    return 'N';
}

std::string aoGuideStepCommand(char letter, int steps) { return sevenBytes('G', letter, steps); }
std::string aoMountMoveCommand(char letter, int count) { return sevenBytes('M', letter, count); }

std::string accessoryCommand(int position) {
    const auto p = static_cast<char>(position & 0xFF);
    // Position and check byte are both cut to 8 bits: position 3 sends check byte 0xA9.
    return std::string{static_cast<char>(0xA5), 0x01, p, static_cast<char>((0xA6 + position) & 0xFF)};
}

AoCommand decodeAo(std::string_view bytes) {
    AoCommand c;
    if (bytes == kAoCentreCommand) {
        c.kind = AoCommand::Kind::Centre;
        return c;
    }
    // Anything else is Unknown. The letter is stored before it is checked, so an Unknown may still
    // carry the byte read.
    if (bytes.size() != kAoCommandBytes || (bytes[0] != 'G' && bytes[0] != 'M')) return c;
    c.letter = bytes[1];
    if (c.letter != 'N' && c.letter != 'S' && c.letter != 'T' && c.letter != 'W') return c;
    int count = 0;
    for (char d : bytes.substr(2)) {
        if (!std::isdigit(static_cast<unsigned char>(d))) return c;
        count = count * 10 + (d - '0');
    }
    c.count = count;
    c.kind = bytes[0] == 'G' ? AoCommand::Kind::GuideStep : AoCommand::Kind::MountMove;
    return c;
}

std::optional<int> decodeAccessory(std::string_view bytes) {
    if (bytes.size() != 4 || static_cast<unsigned char>(bytes[0]) != 0xA5 || bytes[1] != 0x01) return std::nullopt;
    const int position = static_cast<unsigned char>(bytes[2]);
    // A position above 255 round-trips as its low byte: 300 is sent as 44 with check 210, and
    // decodes as 44.
    if (static_cast<unsigned char>(bytes[3]) != ((0xA6 + position) & 0xFF)) return std::nullopt;
    return position;
}

}  // namespace vesperin

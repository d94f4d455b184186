/*
 * Encodes and decodes the box's command blocks. Each encoder zeroes a prefix and writes the 8-byte
 * header: type, code, then value, index and length as little-endian words at offsets 2, 4 and 6.
 * It then adds any window or text parameters and returns the count that send writes. decodeCommand
 * reads the same layout back.
 */
#include "camera/command_block.h"

#include <algorithm>
#include <cstring>

namespace vesperin {

namespace {

void zero(CommandBlockBytes& block, std::size_t count) { std::fill_n(block.begin(), count, std::uint8_t{0}); }

void put16(CommandBlockBytes& block, std::size_t offset, std::uint16_t v) {
    block[offset] = static_cast<std::uint8_t>(v & 0xFF);
    // Low byte first: 0x1234 is stored as 0x34 then 0x12.
    block[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t get16(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void header(CommandBlockBytes& block, std::uint8_t type, BoxCommand code, std::uint16_t value, std::uint16_t index,
            std::uint16_t length) {
    block[0] = type;
    block[1] = static_cast<std::uint8_t>(code);
    put16(block, 2, value);
    put16(block, 4, index);
    put16(block, 6, length);
}

// Window parameters occupy bytes 8 to 17; the delayed read's delay follows at 18 and 19, hence its
// 14 parameter bytes against 10 for an immediate read.
void window(CommandBlockBytes& block, const ImageWindow& w) {
    put16(block, 8, w.x);
    put16(block, 10, w.y);
    put16(block, 12, w.width);
    put16(block, 14, w.height);
    block[16] = w.horizontalBinning;
    block[17] = w.verticalBinning;
}

}  // namespace

int encodeSynchronise(CommandBlockBytes& block) {
    zero(block, 24);
    // Length 1 announces the single zero parameter byte at offset 8, so 9 bytes are written.
    header(block, kRequestOut, BoxCommand::Synchronise, 0, 0, 1);
    block[8] = 0;
    return 9;
}

int encodeClear(CommandBlockBytes& block, std::uint8_t value, std::uint16_t camera) {
    zero(block, 8);
    header(block, kRequestOut, BoxCommand::Clear, value, camera, 0);
    return 8;
}

int encodeModelQuery(CommandBlockBytes& block) {
    zero(block, 24);
    header(block, kRequestIn, BoxCommand::ModelQuery, 0, 0, 2);
    return 8;  // the length names the reply; no parameters are sent
}

int encodeDelayedRead(CommandBlockBytes& block, std::uint8_t fieldSelector, std::uint16_t camera,
                      const ImageWindow& w, std::uint16_t delayMs) {
    zero(block, 64);
    header(block, kRequestOut, BoxCommand::DelayedRead, fieldSelector, camera, 14);
    window(block, w);
    put16(block, 18, delayMs);
    return 8 + 14;
}

int encodeImmediateRead(CommandBlockBytes& block, std::uint8_t fieldSelector, std::uint16_t camera,
                        const ImageWindow& w) {
    zero(block, 64);
    header(block, kRequestOut, BoxCommand::ImmediateRead, fieldSelector, camera, 10);
    window(block, w);
    return 8 + 10;
}

int encodeGuidePort(CommandBlockBytes& block, std::uint8_t bits) {
    zero(block, 8);
    header(block, kRequestOut, BoxCommand::GuidePort, bits, 0, 0);
    return 8;
}

std::optional<int> encodeSerialWrite(CommandBlockBytes& block, std::uint16_t port, std::string_view text) {
    if (text.size() > kSerialTextLimit) return std::nullopt;
    zero(block, 24);
    // The box reads the port number and the length from their low bytes only.
    header(block, kRequestOut, BoxCommand::SerialWrite, 0, port & 0xFF, static_cast<std::uint16_t>(text.size()));
    // Only the text's own bytes are copied, with no terminator; the length field carries its size,
    // and 56 bytes fill the block exactly.
    std::memcpy(block.data() + 8, text.data(), text.size());
    return static_cast<int>(8 + text.size());
}

int encodeSerialRead(CommandBlockBytes& block, std::uint16_t port, std::uint8_t length) {
    zero(block, 64);
    // The length field carries the requested reply size; only the header is written.
    header(block, kRequestOut, BoxCommand::SerialRead, 0, port & 0xFF, length);
    return 8;
}

std::optional<DecodedCommand> decodeCommand(const std::uint8_t* bytes, std::size_t count) {
    if (count < 8) return std::nullopt;
    DecodedCommand c;
    c.requestType = bytes[0];
    c.code = bytes[1];
    c.value = get16(bytes, 2);
    c.index = get16(bytes, 4);
    c.length = get16(bytes, 6);
    // parameters points into the caller's bytes, so it is valid only while they are.
    c.parameters = std::string_view(reinterpret_cast<const char*>(bytes) + 8, count - 8);
    // The window is parsed only for read commands with all 10 window bytes present, and the delay
    // only for command 2 with 20 or more bytes; otherwise they keep their defaults.
    if ((c.code == 2 || c.code == 3) && count >= 18) {
        c.window.x = get16(bytes, 8);
        c.window.y = get16(bytes, 10);
        c.window.width = get16(bytes, 12);
        c.window.height = get16(bytes, 14);
        c.window.horizontalBinning = bytes[16];
        c.window.verticalBinning = bytes[17];
        if (c.code == 2 && count >= 20) c.delayMs = get16(bytes, 18);
    }
    return c;
}

}  // namespace vesperin

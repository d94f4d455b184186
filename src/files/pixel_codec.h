#pragma once
// The per-pixel conversions between the image arrays and the files' bytes,
// a whole plane at a time and with no decision on the values. They are kept
// apart from the parsing of headers and lengths: the fuzzing build leaves
// them out of its coverage tracing, where they would only cost time.

#include <cstddef>
#include <cstdint>

namespace vesperin {

// Big-endian 16-bit values with `offset` subtracted (the FITS data).
void encodeBigEndianPlane(const std::uint16_t* values, std::uint16_t offset, std::uint8_t* out, std::size_t count);
// The inverse: each value read big-endian, `offset` added, modulo 65,536.
void decodeBigEndianPlane(const std::uint8_t* in, std::uint16_t offset, std::uint16_t* values, std::size_t count);
// An 8-bit plane as 16-bit values: v becomes v x 128.
void widenEightBitPlane(const std::uint8_t* in, std::uint16_t* values, std::size_t count);
// Values read as the file's little-endian bytes, turned into the host's order in place.
void littleEndianToHost(std::uint16_t* values, std::size_t count);

}  // namespace vesperin

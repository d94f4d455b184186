#include "files/pixel_codec.h"

#include <bit>

namespace vesperin {

void encodeBigEndianPlane(const std::uint16_t* values, std::uint16_t offset, std::uint8_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint16_t>(values[i] - offset);
        out[2 * i] = static_cast<std::uint8_t>(v >> 8);
        out[2 * i + 1] = static_cast<std::uint8_t>(v);
    }
}

void decodeBigEndianPlane(const std::uint8_t* in, std::uint16_t offset, std::uint16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<std::uint16_t>(((in[2 * i] << 8) | in[2 * i + 1]) + offset);
}

void widenEightBitPlane(const std::uint8_t* in, std::uint16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>(in[i] * 128);
}

void littleEndianToHost(std::uint16_t* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < count; ++i)
            values[i] = static_cast<std::uint16_t>((values[i] << 8) | (values[i] >> 8));
    else
        (void)values, (void)count;
}

}  // namespace vesperin

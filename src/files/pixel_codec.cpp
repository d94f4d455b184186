#include "files/pixel_codec.h"

#include <bit>

// Nothing in these loops depends on the values: the fuzzing build's coverage
// instrumentation (edge counters, comparison tracing) would learn nothing
// from them and would make them several times slower.
#if defined(__clang__)
#define VESPERIN_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define VESPERIN_NO_COVERAGE
#endif

namespace vesperin {

VESPERIN_NO_COVERAGE void encodeBigEndianPlane(const std::uint16_t* values, std::uint16_t offset, std::uint8_t* out,
                                               std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint16_t>(values[i] - offset);
        out[2 * i] = static_cast<std::uint8_t>(v >> 8);
        out[2 * i + 1] = static_cast<std::uint8_t>(v);
    }
}

VESPERIN_NO_COVERAGE void decodeBigEndianPlane(const std::uint8_t* in, std::uint16_t offset, std::uint16_t* values,
                                               std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<std::uint16_t>(((in[2 * i] << 8) | in[2 * i + 1]) + offset);
}

VESPERIN_NO_COVERAGE void widenEightBitPlane(const std::uint8_t* in, std::uint16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::uint16_t>(in[i] * 128);
}

VESPERIN_NO_COVERAGE void littleEndianToHost(std::uint16_t* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < count; ++i)
            values[i] = static_cast<std::uint16_t>((values[i] << 8) | (values[i] >> 8));
    else
        (void)values, (void)count;
}

}  // namespace vesperin

#pragma once
// The display path's byte loops, compiled once per instruction set (see
// core/simd_kernels.h): the reduction to high bytes, the display range scan
// and the display stretch's 256-entry byte map.

#include <cstddef>
#include <cstdint>

#include "core/simd_kernels.h"

namespace vesperin {

struct DisplayRange {
    std::uint8_t maximum;  // the largest byte below 253, else 0
    std::uint8_t minimum;  // the smallest byte of at least 1, else 255
};

}  // namespace vesperin

// out[i] = raw[i] / 256 for i < n.
VESPERIN_SIMD_DECLARE(void, reduceToHighBytes, (const std::uint16_t* raw, std::uint8_t* out, std::size_t n))
VESPERIN_SIMD_DECLARE(::vesperin::DisplayRange, scanDisplayBytes, (const std::uint8_t* bytes, std::size_t n))
// bytes[i] = map[bytes[i]] for i < n.
VESPERIN_SIMD_DECLARE(void, mapDisplayBytes, (std::uint8_t * bytes, std::size_t n, const std::uint8_t* map))

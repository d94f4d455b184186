#pragma once
// The adaptive median's whole-frame kernel, compiled once per instruction set.

#include <cstdint>

#include "core/simd_kernels.h"

namespace vesperin {

// The image filtered in place, its undo copy, and the scratch frame that ends
// up holding the filtered image too.
struct MedianFrames {
    std::uint16_t* image;
    std::uint16_t* undo;
    std::uint16_t* scratch;
};

}  // namespace vesperin

// Radius 1..3; rows from firstRow on are filtered; `work` holds
// kMedianWorkElements values (radius 1 needs none).
VESPERIN_SIMD_DECLARE(void, medianFilterImage,
                      (const ::vesperin::MedianFrames& frames, int radius, int firstRow, int powerTenths,
                       std::uint16_t* work))

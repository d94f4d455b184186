#pragma once
// The unsharp mask's whole-frame pass, compiled once per instruction set.

#include <cstdint>

#include "core/simd_kernels.h"

namespace vesperin {

// The image filtered in place, its undo copy (the unfiltered source of every
// sum), and the scratch frame that ends up holding the filtered image too.
struct UnsharpFrames {
    std::uint16_t* image;
    std::uint16_t* undo;
    std::uint16_t* scratch;
};

inline constexpr int kUnsharpLargestRadius = 7;

}  // namespace vesperin

// Radius 1 .. kUnsharpLargestRadius, any power from 0 up; rows firstRow + r ..
// 578 - r and columns r .. 751 - r become p + (p - mean) x power, above 65,280
// -> 65,535, below 0 -> 0, with mean = trunc(box sum / (2r + 1)^2).
VESPERIN_SIMD_DECLARE(void, unsharpImage,
                      (const ::vesperin::UnsharpFrames& frames, int radius, int power, int firstRow))

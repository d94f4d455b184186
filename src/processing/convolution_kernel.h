#pragma once
// The convolution engine's table of six integer kernels and its whole-frame
// pass, compiled once per instruction set.

#include <array>
#include <cstdint>

#include "core/simd_kernels.h"

namespace vesperin {

struct Kernel {
    std::array<std::int32_t, 25> weights;  // row by row; a 3 x 3 kernel uses the first nine
};

// 0 low pass 3x3 /16, 1 Gaussian 5x5 /80, 2 high pass low power, 3 high pass
// high power, 4 smoother/sharper, 5 bas relief.
inline constexpr std::array<Kernel, 6> kConvolutionKernels = {{
    {{1, 2, 1, 2, 4, 2, 1, 2, 1}},
    {{0, 1, 2, 1, 0, 1, 4, 8, 4, 1, 2, 8, 16, 8, 2, 1, 4, 8, 4, 1, 0, 1, 2, 1, 0}},
    {{0, -1, 0, -1, 5, -1, 0, -1, 0}},
    {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {{0, -1, -1, -1, 0, -1, 1, 1, 1, -1, -1, 1, 5, 1, -1, -1, 1, 1, 1, -1, 0, -1, -1, -1, 0}},
    {{0, 0, -1, 0, 0, 0, -1, -1, -1, 0, -1, -1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0}},
}};

// The radius and divisor each kernel is made for (the menus use no other
// pairing); the whole-frame pass handles exactly these.
inline constexpr std::array<int, 6> kConvolutionRadius = {1, 2, 1, 2, 2, 2};
inline constexpr std::array<int, 6> kConvolutionDivisor = {16, 80, 1, 1, 1, 1};

// The image filtered in place; `source` receives the unfiltered rows as they
// are first read and is what every sum reads; `copy`, when not null, ends up
// holding the filtered image too.
struct ConvolutionFrames {
    std::uint16_t* image;
    std::uint16_t* source;
    std::uint16_t* copy;
};

}  // namespace vesperin

// Kernel `kernel` at its own radius and divisor over rows firstRow .. 579 - r
// and columns r .. 751 - r: sum / d truncated, above `high` -> 65,535, below
// 0 -> 0. Every other pixel keeps its value.
VESPERIN_SIMD_DECLARE(void, convolveImage,
                      (const ::vesperin::ConvolutionFrames& frames, int kernel, int firstRow, int high))

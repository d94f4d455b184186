#pragma once
// The anti-alias filter's passes, compiled once per instruction set (see
// core/simd_kernels.h). The 3-pixel border keeps its values: rows 3..576 and
// columns 3..748 are filtered.

#include <cstdint>

#include "core/simd_kernels.h"

namespace vesperin {

inline constexpr int kAntiAliasFirst = 3;
inline constexpr int kAntiAliasLastRow = 576;
inline constexpr int kAntiAliasLastColumn = 748;

// Called once per row that the median pass finishes (for the progress).
struct AntiAliasRowTick {
    void (*tick)(void* context);
    void* context;
};

}  // namespace vesperin

// Pass 1 for row y of one plane: the detail above the weighted 7 x 7 mean into
// `work` (the same row of the work plane).
VESPERIN_SIMD_DECLARE(void, antiAliasDetailRow, (const std::uint16_t* plane, int y, std::uint16_t* work))
// Pass 2: the 5 x 5 median of one plane into `target`; `ring` is the median
// filter's work area (kMedianWorkElements).
VESPERIN_SIMD_DECLARE(void, antiAliasMedianPlane,
                      (const std::uint16_t* plane, std::uint16_t* target, std::uint16_t* ring,
                       ::vesperin::AntiAliasRowTick onRow))
// Pass 3 for one row of one plane: the median plus the low 8 bits of the mean
// detail of the three planes, capped.
VESPERIN_SIMD_DECLARE(void, antiAliasCombineRow,
                      (const std::uint16_t* const* detail, const std::uint16_t* median, std::uint16_t* out))

#pragma once
// The four directions the mount (or the AO unit) is driven in by a guide
// correction, a training move or a manual move.

#include <array>

namespace vesperin {

enum class GuideDirection { North, South, East, West };

// Four directions held in the order north, south, east, west; a swap option
// exchanges a pair, so that a correction north drives the mount south.
using DirectionMap = std::array<GuideDirection, 4>;

inline constexpr DirectionMap kCompassOrder{GuideDirection::North, GuideDirection::South, GuideDirection::East,
                                            GuideDirection::West};

}  // namespace vesperin

#pragma once
// The grey colour table a display bitmap carries: entry j is (g[j], g[j], g[j]).

#include <array>
#include <cstdint>

namespace vesperin {

using GreyLevels = std::array<std::uint8_t, 256>;

GreyLevels identityGreyLevels();

}  // namespace vesperin

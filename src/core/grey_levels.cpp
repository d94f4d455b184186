/*
 * Builds the identity grey table, which leaves each display byte as stored.
 */
#include "core/grey_levels.h"

namespace vesperin {

GreyLevels identityGreyLevels() {
    GreyLevels g{};
    for (int j = 0; j < 256; ++j) g[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(j);
    return g;
}

}  // namespace vesperin

#include "sim/sensor_model.h"

#include <algorithm>
#include <cmath>

namespace vesperin::sim {

FilterPattern mainMosaicPattern() {
    const StarColour q = kMainBandResponse;
    // Halved so that a white pixel answers about one electron per unit of light.
    auto dyes = [&](float r, float g, float b) { return StarColour{r * q.red / 2, g * q.green / 2, b * q.blue / 2}; };
    FilterPattern p;
    p.response[0] = dyes(0, 2, 1);  // cyan + green
    p.response[1] = dyes(1, 1, 2);  // cyan + magenta
    p.response[2] = dyes(2, 1, 1);  // yellow + magenta
    p.response[3] = dyes(1, 2, 0);  // yellow + green
    return p;
}

SensorModel::SensorModel(int width, int height, const SensorConfig& config, std::uint64_t seed)
    : width_(width),
      height_(height),
      config_(config),
      lineStart_(static_cast<std::size_t>(height), 0),
      linesAtEarliest_(height),
      darkRate_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    SimRandom r(seed);
    // A slight fixed pattern in the dark current, and the hot pixels: the same every run for a seed.
    for (float& d : darkRate_) d = static_cast<float>(config.darkCurrent * (1.0 + 0.1 * r.normal()));
    for (int i = 0; i < config.hotPixels; ++i) {
        auto at = static_cast<std::size_t>(r.next() % darkRate_.size());
        darkRate_[at] += static_cast<float>(config.hotRateMin * std::pow(config.hotRateMax / config.hotRateMin, r.uniform()));
    }
}

void SensorModel::clearAll(std::int64_t t) {
    std::fill(lineStart_.begin(), lineStart_.end(), t);
    earliest_ = t;
    linesAtEarliest_ = height_;
}

void SensorModel::clearLine(int line, std::int64_t t) {
    std::int64_t& start = lineStart_[static_cast<std::size_t>(line)];
    if (start == earliest_) --linesAtEarliest_;
    start = t;
    if (t < earliest_) {
        earliest_ = t;
        linesAtEarliest_ = 1;
    } else if (t == earliest_) {
        ++linesAtEarliest_;
    } else if (linesAtEarliest_ == 0) {
        // The last line holding the oldest charge was read: once per field at most.
        recountEarliest();
    }
}

void SensorModel::recountEarliest() {
    earliest_ = *std::min_element(lineStart_.begin(), lineStart_.end());
    linesAtEarliest_ = static_cast<int>(std::count(lineStart_.begin(), lineStart_.end(), earliest_));
}

}  // namespace vesperin::sim

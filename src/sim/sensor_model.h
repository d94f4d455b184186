#pragma once
// The camera heads' sensors: when each line last lost its charge, the dark
// current with its fixed pattern of hot pixels, and the conversion of
// electrons to samples with bias, read noise and shot noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sim/sim_random.h"
#include "sim/sky_renderer.h"

namespace vesperin::sim {

struct SensorConfig {
    double bias = 1200;        // samples
    double gain = 2.0;         // electrons per sample
    double readNoise = 12;     // electrons
    double darkCurrent = 0.8;  // electrons per second
    int hotPixels = 150;
    double hotRateMin = 40, hotRateMax = 4000;  // electrons per second
    double maxSample = 65535;
};

// Main-camera quantum efficiency in each band. The colour decoding divides the
// red, blue and green it recovers by the weights 75, 33 and 62 (no IR filter),
// so a sensor whose bands answer in that proportion gives white light as grey.
inline constexpr StarColour kMainBandResponse{0.75f, 0.62f, 0.33f};

// The complementary mosaic as each field line holds it (two sensor rows summed):
// phase 0 (even column, line pair 0) green twice + blue; phase 1 (even column,
// line pair 1) red + green + blue twice; phase 2 (odd column, line pair 0) red
// twice + green + blue; phase 3 (odd column, line pair 1) red + green twice.
FilterPattern mainMosaicPattern();

class SensorModel {
public:
    SensorModel(int width, int height, const SensorConfig& config, std::uint64_t seed);

    int width() const { return width_; }
    int height() const { return height_; }
    const SensorConfig& config() const { return config_; }

    void clearAll(std::int64_t t);
    void clearLine(int line, std::int64_t t);
    std::int64_t lineStart(int line) const { return lineStart_[static_cast<std::size_t>(line)]; }
    // The oldest charge on the sensor. The box asks on every clear, and a long
    // exposure sends one each millisecond, so it is kept as lines change.
    std::int64_t earliestStart() const { return earliest_; }

    // Adds `rate` electrons per second of dark current at one pixel (a hot pixel put in on purpose).
    void addHotPixel(int x, int y, float rate) { darkRate_[static_cast<std::size_t>(y * width_ + x)] += rate; }
    const std::vector<float>& darkRates() const { return darkRate_; }
    float darkRate(int x, int y) const { return darkRate_[static_cast<std::size_t>(y * width_ + x)]; }
    // Electrons collected at (x, y) by time t from `rates` (sky) and the dark current.
    double electrons(const std::vector<float>& rates, int x, int y, std::int64_t t) const {
        auto i = static_cast<std::size_t>(y * width_ + x);
        double seconds = static_cast<double>(t - lineStart_[static_cast<std::size_t>(y)]) / 1000.0;
        return (rates[i] + darkRate_[i]) * seconds;
    }
    // One read-out sample of `e` electrons summed on the chip.
    double sample(double e, SimRandom& noise) const {
        double sigma = std::sqrt(std::max(0.0, e) + config_.readNoise * config_.readNoise);
        double v = config_.bias + (e + sigma * noise.normal()) / config_.gain;
        return std::clamp(v, 0.0, config_.maxSample);
    }

private:
    int width_, height_;
    SensorConfig config_;
    void recountEarliest();

    std::vector<std::int64_t> lineStart_;
    std::int64_t earliest_ = 0;
    int linesAtEarliest_ = 0;  // lines whose start is earliest_
    std::vector<float> darkRate_;
};

}  // namespace vesperin::sim

#pragma once
// The frame most benchmarks work on: a background with a gradient and noise,
// three hundred stars, the first one saturated in the middle of the frame.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/image_model.h"

namespace vesperin::bench {

inline void fillStarField(Plane16& field) {
    std::mt19937 gen(42);
    std::normal_distribution<double> noise(0.0, 60.0);
    std::vector<double> image(kFullPixels, 0.0);
    for (std::size_t i = 0; i < kFullPixels; ++i) image[i] = 3000.0 + 400.0 * (i % 752) / 752.0 + noise(gen);
    std::uniform_real_distribution<double> ux(20, 732), uy(20, 560), peak(500, 40000);
    for (int s = 0; s < 300; ++s) {
        const double cx = s == 0 ? 376.0 : ux(gen), cy = s == 0 ? 290.0 : uy(gen), p = s == 0 ? 90000.0 : peak(gen);
        for (int y = static_cast<int>(cy) - 8; y <= static_cast<int>(cy) + 8; ++y)
            for (int x = static_cast<int>(cx) - 8; x <= static_cast<int>(cx) + 8; ++x)
                image[static_cast<std::size_t>(x + 752 * y)] +=
                    p * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 5.0);
    }
    for (std::size_t i = 0; i < kFullPixels; ++i)
        field[i] = static_cast<std::uint16_t>(std::clamp(image[i], 0.0, 65535.0));
}

}  // namespace vesperin::bench

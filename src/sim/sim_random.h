#pragma once
// The simulator's random numbers: small, fast and the same on every machine for a given seed.

#include <cstdint>

namespace vesperin::sim {

class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Approximately standard normal: the sum of four uniform 16-bit parts,
    // scaled to unit variance. Cheap enough for every pixel of a frame.
    float normal() {
        std::uint64_t r = next();
        auto sum = static_cast<float>((r & 0xFFFF) + ((r >> 16) & 0xFFFF) + ((r >> 32) & 0xFFFF) + (r >> 48));
        return (sum * (1.0f / 65536.0f) - 2.0f) * 1.7320508f;
    }

private:
    std::uint64_t state_;
};

// A seed of its own for each purpose and frame, so that one stream never shifts another.
inline std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t purpose, std::uint64_t n = 0) {
    SimRandom r(seed ^ (purpose * 0xD1B54A32D192ED03ull) ^ (n * 0x8CB92BA72F3D8DD7ull));
    r.next();
    return r.next();
}

}  // namespace vesperin::sim

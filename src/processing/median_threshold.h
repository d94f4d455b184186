#pragma once
// The median filter's threshold, trunc(range x power x 0.1) for power in tenths
// (1..10) and range 0..65,535, in 16-bit whole numbers so that it runs on
// whole vectors of pixels. With the power's share of 65,536 (rounded down;
// 65,535 for power 10, whose share does not fit), e = (range x share) >> 16
// is the threshold or one less, as range x (power / 10 - share / 65,536) < 1.
// The remainder range x power - 10 e is then below 20, so 16-bit wrap-around
// arithmetic finds it exactly, and the threshold is e + 1 when it reaches 10.
// T is std::uint16_t or a vector of them, mulHigh(a, b) is (a x b) >> 16 of
// each value; the tests compare it with the real product for every range and
// power.

#include <cstdint>

namespace vesperin {

constexpr std::uint16_t medianPowerShare(int powerTenths) {
    return powerTenths >= 10 ? std::uint16_t{65535} : static_cast<std::uint16_t>(powerTenths * 65536 / 10);
}

// Vectors pass by reference: wider ones exist only inside code built for them.
template <typename T, typename MulHigh>
constexpr void medianThreshold(const T& range, const T& powerTenths, const T& share, MulHigh mulHigh, T& threshold) {
    const T estimate = mulHigh(range, share);
    const T remainder = static_cast<T>(range * powerTenths - estimate * 10);
    threshold = remainder > 9 ? static_cast<T>(estimate + 1) : estimate;
}

}  // namespace vesperin

#pragma once
// The median filter's threshold, trunc(range x power x 0.1) for power in tenths
// (1..10) and range 0..65,535, in 16-bit whole numbers so that it runs on
// whole vectors of pixels: with range = 10 q + s,
// trunc(range x power / 10) = q x power + (s x power) / 10, and since
// s x power <= 90, (s x power) / 10 = (s x power x 205) / 2,048.
// T is std::uint16_t or a vector of them; the tests compare it with the real
// product for every range and power.

namespace vesperin {

// Vectors pass by reference: wider ones exist only inside code built for them.
template <typename T>
constexpr void medianThreshold(const T& range, const T& powerTenths, T& threshold) {
    const T q = static_cast<T>(range / 10);
    const T s = static_cast<T>(range - q * 10);
    threshold = static_cast<T>(q * powerTenths + ((s * powerTenths * 205) >> 11));
}

}  // namespace vesperin

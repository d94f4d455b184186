/*
 * Converts exposure settings between unit-and-count form and milliseconds, and picks the next
 * focus exposure from the frame's peak.
 */
#include "core/exposure_time.h"

namespace vesperin {

std::int64_t exposureMilliseconds(ExposureUnit unit, int count, bool minutesAllowed) {
    std::int64_t factor = 1000;
    switch (unit) {
        case ExposureUnit::Thousandths:
            factor = 1;
            break;
        case ExposureUnit::Hundredths:
            factor = 10;
            break;
        case ExposureUnit::Tenths:
            factor = 100;
            break;
        case ExposureUnit::Seconds:
            factor = 1000;
            break;
        case ExposureUnit::Minutes:
            // Minutes, 3 gives 180,000 ms when minutes are allowed and 3,000 ms otherwise.
            factor = minutesAllowed ? 60000 : 1000;
            break;
    }
    return factor * count;
}

ExposureSetting exposureSettingFor(std::int64_t t) {
    // The limits are strict: 120,000 ms stays 120 seconds, 150,000 ms becomes 2 minutes, and 1,500
    // ms becomes 1 second.
    if (t > 120000) return {ExposureUnit::Minutes, static_cast<int>(t / 60000)};
    if (t > 1000) return {ExposureUnit::Seconds, static_cast<int>(t / 1000)};
    if (t > 100) return {ExposureUnit::Tenths, static_cast<int>(t / 100)};
    if (t > 10) return {ExposureUnit::Hundredths, static_cast<int>(t / 10)};
    return {ExposureUnit::Thousandths, static_cast<int>(t)};
}

std::int64_t focusAutoExposureMs(std::uint16_t peak, std::int64_t ms) {
    if (peak < 32000) return ms * 2;
    // Peaks from 32,000 to 64,000 inclusive keep the time.
    if (peak > 64000) return ms / 2;
    return ms;
}

}  // namespace vesperin

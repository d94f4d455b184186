#include "core/exposure_time.h"

namespace vesperin {

std::int64_t exposureMilliseconds(char unit, int count, bool minutesAllowed) {
    std::int64_t factor = 1000;
    switch (unit) {
        case 'q': factor = 1; break;
        case 'h': factor = 10; break;
        case 't': factor = 100; break;
        case 'm': factor = minutesAllowed ? 60000 : 1000; break;
        default: break;
    }
    return factor * count;
}

ExposureSetting exposureSettingFor(std::int64_t t) {
    if (t > 120000) return {'m', static_cast<int>(t / 60000)};
    if (t > 1000) return {'s', static_cast<int>(t / 1000)};
    if (t > 100) return {'t', static_cast<int>(t / 100)};
    if (t > 10) return {'h', static_cast<int>(t / 10)};
    return {'q', static_cast<int>(t)};
}

std::int64_t focusAutoExposureMs(std::uint16_t peak, std::int64_t ms) {
    if (peak < 32000) return ms * 2;
    if (peak > 64000) return ms / 2;
    return ms;
}

}  // namespace vesperin

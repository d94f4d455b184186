#pragma once
#include <cstdint>

namespace vesperin {

// The unit of an exposure count: thousandths, hundredths, tenths of a second,
// seconds or minutes.
enum class ExposureUnit { Thousandths, Hundredths, Tenths, Seconds, Minutes };

// Milliseconds of an exposure setting (unit and count). The acquisition loop
// honours minutes; the exposure routines take minutes as seconds.
std::int64_t exposureMilliseconds(ExposureUnit unit, int count, bool minutesAllowed);

struct ExposureSetting {
    ExposureUnit unit;
    int count;
};

// The unit and count that express `ms` (divisions rounded toward zero).
ExposureSetting exposureSettingFor(std::int64_t ms);

// The focus frame's automatic exposure: below a peak of 32,000 the time
// doubles, above 64,000 it halves.
std::int64_t focusAutoExposureMs(std::uint16_t peak, std::int64_t ms);

}  // namespace vesperin

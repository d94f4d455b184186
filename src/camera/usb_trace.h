#pragma once
// A trace of the transfers to the interface box, one line each, for tests and
// for a user's bug report: the clock's milliseconds since the trace started,
// W or R, the byte count, and for a write its first 16 bytes in lower-case hex
// ("28200 W 8 4001080000000000").

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "core/platform.h"

namespace vesperin {

inline constexpr std::size_t kTracedWriteBytes = 16;

class UsbTrace {
public:
    // Lines go to `out`, which must outlive the trace; time counts from now.
    UsbTrace(std::ostream& out, Clock& clock);
    // Lines go to a file of the trace's own, created anew.
    UsbTrace(const std::filesystem::path& file, Clock& clock);

    bool good() const { return out_->good(); }
    void written(const std::uint8_t* data, std::size_t count);
    void read(std::size_t count);

private:
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
    Clock& clock_;
    std::uint32_t start_;
};

// One trace line without its newline.
std::string usbTraceLine(std::uint32_t ms, char direction, std::size_t count, const std::uint8_t* data);

}  // namespace vesperin

/*
 * Formats and writes one trace line per transfer, timed from the trace's construction on the
 * shared clock; a write line carries a hex prefix, a read line only the count.
 */
#include "camera/usb_trace.h"

#include <algorithm>

namespace vesperin {

UsbTrace::UsbTrace(std::ostream& out, Clock& clock) : out_(&out), clock_(clock), start_(clock.milliseconds()) {}

// file_ is declared before out_, so the stream exists when out_ takes its address, and it lives as
// long as the trace.
UsbTrace::UsbTrace(const std::filesystem::path& file, Clock& clock)
    : file_(std::make_unique<std::ofstream>(file, std::ios::trunc)),
      out_(file_.get()),
      clock_(clock),
      start_(clock.milliseconds()) {}

std::string usbTraceLine(std::uint32_t ms, char direction, std::size_t count, const std::uint8_t* data) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = std::to_string(ms) + ' ' + direction + ' ' + std::to_string(count);
    if (data) {
        line += ' ';
        // At most 16 bytes are shown: a 20-byte write prints 20 as its count but only 32 hex
        // digits.
        for (std::size_t i = 0; i < std::min(count, kTracedWriteBytes); ++i) {
            line += kHex[data[i] >> 4];
            line += kHex[data[i] & 15];
        }
    }
    return line;
}

// Each line is flushed: a trace is read after something went wrong, perhaps
// after the program ended badly.
void UsbTrace::written(const std::uint8_t* data, std::size_t count) {
    *out_ << usbTraceLine(clock_.milliseconds() - start_, 'W', count, data) << std::endl;
}

void UsbTrace::read(std::size_t count) {
    *out_ << usbTraceLine(clock_.milliseconds() - start_, 'R', count, nullptr) << std::endl;
}

}  // namespace vesperin

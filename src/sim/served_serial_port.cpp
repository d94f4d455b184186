#include "sim/served_serial_port.h"

namespace vesperin::sim {

namespace {
// Bytes written to one side of a pseudo-terminal reach the other within
// microseconds; this only bounds the wait should they not.
inline constexpr int kPassMs = 200;
}  // namespace

SerialOutcome ServedSerialPort::write(std::string_view bytes) {
    const SerialOutcome o = port_.write(bytes);
    if (o.ok()) server_->serveBytes(bytes.size(), kPassMs);
    return o;
}

SerialRead ServedSerialPort::read(std::size_t limit) {
    server_->serve(0);
    return port_.read(limit);
}

SerialOutcome ServedSerialPort::drain() {
    server_->serve(0);
    return port_.drain();
}

}  // namespace vesperin::sim

/*
 * Buffers the in-process device's answers at write time and hands them out on each read, one
 * '#'-ended reply at a time.
 */
#include "telescope/peer_serial_port.h"

#include <cerrno>

namespace vesperin {

SerialOutcome PeerSerialPort::write(std::string_view bytes) {
    if (!open_) return {-EBADF};
    pending_ += device_(bytes);
    return {};
}

SerialRead PeerSerialPort::read(std::size_t limit) {
    SerialRead r;
    if (!open_) {
        r.outcome = {-EBADF};
        return r;
    }
    std::size_t n = std::min(limit, pending_.size());
    // For example, pending "1abc#xy" with limit 33 returns "1abc#" and keeps "xy" for the next
    // read.
    if (auto hash = pending_.find('#'); hash != std::string::npos) n = std::min(n, hash + 1);
    r.bytes = pending_.substr(0, n);
    pending_.erase(0, n);
    return r;
}

}  // namespace vesperin

#pragma once
// One serial line to a mount, an AO unit or an accessory. Three kinds sit
// behind it: a PC serial device (termios, also a pseudo-terminal), one of the
// interface box's onboard ports (packets through the camera link), and an
// in-process peer. Every read ends by itself: a device that never answers
// costs a timeout, never a hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesperin {

// The outcome of one call: `code` is 0, or negative when the call failed (the
// negated system error number, which the link shows as "ERROR %d ").
struct SerialOutcome {
    int code = 0;
    bool ok() const { return code >= 0; }
};

struct SerialRead {
    SerialOutcome outcome;
    std::string bytes;  // empty when the device did not answer in time
};

// How long a read waits. An LX200 mount answers a query within a few tens of
// milliseconds (33 bytes take 35 ms at 9600 baud) and a slow hand controller
// within a few hundred; a second for the first byte covers both, and a pause
// of 100 ms after a byte ends a reply that has no '#' ('0', '1', an echo).
struct SerialTimeouts {
    std::uint32_t firstByteMs = 1000;
    std::uint32_t gapMs = 100;
    std::uint32_t writeMs = 1000;  // a device that takes nothing for this long has gone
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens the line at 9600 baud, 8 data bits, no parity, one stop bit, DTR
    // and RTS raised, both queues emptied. `comNumber` is the COM port the
    // settings name (1 for COM1); a port bound to one device ignores it.
    virtual SerialOutcome open(int comNumber) = 0;
    virtual bool isOpen() const = 0;
    virtual SerialOutcome write(std::string_view bytes) = 0;
    // One reply of at most `limit` bytes: up to and including a '#', or what
    // came before the line fell quiet.
    virtual SerialRead read(std::size_t limit) = 0;
    // Reads and drops the answers the program does not wait for: up to a
    // first-byte wait for them to begin, then until the device falls quiet.
    virtual SerialOutcome drain() = 0;
    // Drops what was received and not read.
    virtual void discardInput() = 0;
    virtual void close() = 0;
    // The device, for messages and the trace ("/dev/ttyUSB0", "box port 1").
    virtual std::string name() const = 0;
};

}  // namespace vesperin

#include "telescope/box_serial_port.h"

#include <algorithm>
#include <cerrno>

#include "camera/camera_operations.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kPollGapMs = 20;
inline constexpr std::size_t kDrainPacketBytes = 50;
inline constexpr int kDrainPackets = 10;

// The camera link has shown its own message for every failure it returns.
SerialOutcome outcomeOf(CameraResult r, int error) { return {r == CameraResult::Ok ? 0 : -error}; }

}  // namespace

SerialOutcome BoxSerialPort::open(int) {
    return {openCameraLink(ws_, camera_, false) == CameraOpenResult::Open ? 0 : -ENODEV};
}

SerialOutcome BoxSerialPort::write(std::string_view bytes) {
    return outcomeOf(writeBoxSerial(ws_, camera_, static_cast<std::uint16_t>(port_), bytes), EIO);
}

SerialRead BoxSerialPort::read(std::size_t limit) {
    SerialRead r;
    Clock& clock = ws_.platform.clock;
    const std::uint32_t start = clock.milliseconds();
    const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(limit, 255));
    for (;;) {
        r.outcome = outcomeOf(readBoxSerial(ws_, camera_, static_cast<std::uint16_t>(port_), length, r.bytes), EIO);
        if (!r.outcome.ok() || !r.bytes.empty()) return r;
        if (clock.milliseconds() - start >= timeouts_.firstByteMs) return r;
        clock.sleepMs(kPollGapMs);
    }
}

SerialOutcome BoxSerialPort::drain() {
    // The first packet waits for the answers to begin, as a read does; then
    // packets until one comes back empty.
    SerialRead first = read(kDrainPacketBytes);
    if (!first.outcome.ok() || first.bytes.empty()) return first.outcome;
    std::string bytes;
    for (int i = 0; i < kDrainPackets; ++i) {
        SerialOutcome o =
            outcomeOf(readBoxSerial(ws_, camera_, static_cast<std::uint16_t>(port_), kDrainPacketBytes, bytes), EIO);
        if (!o.ok() || bytes.empty()) return o;
    }
    return {};
}

}  // namespace vesperin

#pragma once
// A PC serial port through POSIX termios: a USB serial adapter, a real COM
// port, or the slave side of a pseudo-terminal. The descriptor is
// non-blocking and every read and write waits in poll() with a timeout, so a
// silent or vanished device gives a negative outcome, never a hang.

#include <optional>
#include <string>

#include "telescope/serial_port.h"

namespace vesperin {

class TermiosSerialPort : public SerialPort {
public:
    // Without a device the port opens "COMn" as comPortPath() maps it; with
    // one (a --port option, a simulator's pseudo-terminal) it always opens that.
    explicit TermiosSerialPort(std::optional<std::string> device = std::nullopt, SerialTimeouts timeouts = {});
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    SerialOutcome open(int comNumber) override;
    bool isOpen() const override { return fd_ >= 0; }
    SerialOutcome write(std::string_view bytes) override;
    SerialRead read(std::size_t limit) override;
    SerialOutcome drain() override;
    void discardInput() override;
    void close() override;
    std::string name() const override { return path_; }

private:
    // Waits for `events` on the descriptor; 0 on time-out, >0 ready, <0 failed.
    int waitFor(short events, std::uint32_t ms);
    SerialOutcome failure(int error);

    std::optional<std::string> device_;
    SerialTimeouts timeouts_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace vesperin

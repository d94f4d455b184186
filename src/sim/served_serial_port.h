#pragma once
// The program's own simulated mount on a pseudo-terminal, in one thread: the
// program's side is a real termios port on the slave, and after each write
// (and before each read) the server on the master takes the bytes and answers,
// so the answer is on the line by the time the program reads it.

#include <memory>

#include "sim/pty_scope_server.h"
#include "telescope/termios_serial_port.h"

namespace vesperin::sim {

class ServedSerialPort : public SerialPort {
public:
    explicit ServedSerialPort(std::unique_ptr<PtyScopeServer> server)
        : server_(std::move(server)), port_(server_->devicePath()) {}

    SerialOutcome open(int comNumber) override { return port_.open(comNumber); }
    bool isOpen() const override { return port_.isOpen(); }
    SerialOutcome write(std::string_view bytes) override;
    SerialRead read(std::size_t limit) override;
    SerialOutcome drain() override;
    void discardInput() override { port_.discardInput(); }
    void close() override { port_.close(); }
    std::string name() const override { return port_.name(); }
    const std::string& devicePath() const { return server_->devicePath(); }

private:
    std::unique_ptr<PtyScopeServer> server_;
    TermiosSerialPort port_;
};

}  // namespace vesperin::sim

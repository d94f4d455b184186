#pragma once
// A serial line to a device in the same process (a simulated mount): what the
// program writes goes to the device at once, and what it answers waits to be
// read. Reads never wait: the device has answered by the time write returns.

#include <functional>
#include <string>

#include "telescope/serial_port.h"

namespace vesperin {

class PeerSerialPort : public SerialPort {
public:
    // `device` takes the bytes the program wrote and returns its answer.
    explicit PeerSerialPort(std::function<std::string(std::string_view)> device) : device_(std::move(device)) {}

    SerialOutcome open(int) override {
        open_ = true;
        pending_.clear();
        return {};
    }
    bool isOpen() const override { return open_; }
    SerialOutcome write(std::string_view bytes) override;
    SerialRead read(std::size_t limit) override;
    SerialOutcome drain() override {
        pending_.clear();
        return {};
    }
    void discardInput() override { pending_.clear(); }
    void close() override { open_ = false; }
    std::string name() const override { return "in-process peer"; }

private:
    std::function<std::string(std::string_view)> device_;
    std::string pending_;
    bool open_ = false;
};

}  // namespace vesperin

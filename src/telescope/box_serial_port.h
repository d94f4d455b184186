#pragma once
// One of the interface box's onboard serial ports: each write is one
// serial-write packet through the camera link, each read one serial-read
// packet that brings back what the box has queued. The box has no "open"; the
// camera link is opened (the box discovered) when it is not yet.

#include "camera/camera_system.h"
#include "core/core_workspace.h"
#include "telescope/serial_port.h"

namespace vesperin {

class BoxSerialPort : public SerialPort {
public:
    BoxSerialPort(CoreWorkspace& ws, CameraSystem& camera, int port, SerialTimeouts timeouts = {})
        : ws_(ws), camera_(camera), port_(port), timeouts_(timeouts) {}

    SerialOutcome open(int comNumber) override;
    bool isOpen() const override { return camera_.link.cameraFound && camera_.backend; }
    SerialOutcome write(std::string_view bytes) override;
    // One packet; while the box has nothing queued yet, another every 20 ms
    // (on the program's clock) until the first-byte timeout.
    SerialRead read(std::size_t limit) override;
    SerialOutcome drain() override;
    void discardInput() override {}
    void close() override {}
    std::string name() const override { return "box port " + std::to_string(port_); }

private:
    CoreWorkspace& ws_;
    CameraSystem& camera_;
    int port_;
    SerialTimeouts timeouts_;
};

}  // namespace vesperin

#pragma once
// Chooses the USB access layer: the simulated box, or real hardware through libusb.

#include <memory>

#include "camera/usb_backend.h"
#include "core/platform.h"
#include "sim/simulator_config.h"

namespace vesperin {

std::unique_ptr<UsbBackend> makeUsbBackend(bool simulator, const sim::SimulatorConfig& config, Clock& clock);

}  // namespace vesperin

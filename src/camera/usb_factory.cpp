/*
 * Builds the USB layer for a run: the simulated box driven by the given config and clock, or
 * hardware access through libusb.
 */
#include "camera/usb_factory.h"

#include "camera/libusb_backend.h"
#include "sim/simulated_box.h"

namespace vesperin {

std::unique_ptr<UsbBackend> makeUsbBackend(bool simulator, const sim::SimulatorConfig& config, Clock& clock) {
    if (simulator) return std::make_unique<sim::SimulatedBox>(config, clock);
    return std::make_unique<LibusbBackend>();
}

}  // namespace vesperin

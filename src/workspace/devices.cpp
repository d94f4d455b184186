#include "workspace/devices.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "camera/libusb_backend.h"
#include "sim/simulated_box.h"
#include "workspace/workspace.h"

namespace vesperin {

bool simulatorRequestedByEnvironment() {
    const char* v = std::getenv("VESPERIN_SIMULATOR");
    return v && *v && std::string_view(v) != "0";
}

bool simulatorRequested(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--simulator") != arguments.end() ||
           simulatorRequestedByEnvironment();
}

std::optional<std::filesystem::path> usbTraceRequestedByEnvironment() {
    const char* v = std::getenv("VESPERIN_USB_TRACE");
    if (!v || !*v) return std::nullopt;
    return std::filesystem::path(v);
}

std::unique_ptr<UsbBackend> makeUsbBackend(const DeviceOptions& options, Clock& clock) {
    if (options.simulator) return std::make_unique<sim::SimulatedBox>(options.simulation, clock);
    return std::make_unique<LibusbBackend>();
}

InstalledDevices installDevices(Workspace& ws, const DeviceOptions& options) {
    auto backend = makeUsbBackend(options, ws.platform.clock);
    InstalledDevices installed;
    if (options.simulator) installed.simulatedBox = static_cast<sim::SimulatedBox*>(backend.get());
    setUsbBackend(ws.camera, std::move(backend));
    const auto traceFile = options.usbTrace ? options.usbTrace : usbTraceRequestedByEnvironment();
    if (traceFile) {
        auto trace = std::make_unique<UsbTrace>(*traceFile, ws.platform.clock);
        installed.trace = trace->good() ? UsbTraceStart::Started : UsbTraceStart::CannotOpen;
        if (trace->good()) ws.camera.link.trace = std::move(trace);
    }
    return installed;
}

}  // namespace vesperin

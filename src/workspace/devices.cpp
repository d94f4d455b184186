/*
 * Chooses and installs the camera and telescope devices, real or simulated, from DeviceOptions and
 * two environment variables. installDevices makes the USB backend and, with the simulator, wires a
 * simulated mount to the simulated box. It then starts any USB trace asked for and picks the
 * telescope's PC serial port: a pseudo-terminal served by the mount, or a termios port.
 */
#include "workspace/devices.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "camera/libusb_backend.h"
#include "sim/served_serial_port.h"
#include "sim/simulated_box.h"
#include "sim/simulated_scope.h"
#include "telescope/com_port_path.h"
#include "telescope/termios_serial_port.h"
#include "workspace/workspace.h"

namespace vesperin {

bool simulatorRequestedByEnvironment() {
    const char* v = std::getenv("VESPERIN_SIMULATOR");
    // Unset, empty and "0" mean no; any other value, such as "1", means yes.
    return v && *v && std::string_view(v) != "0";
}

bool simulatorRequested(const std::vector<std::string>& arguments) {
    // Only the exact argument "--simulator" counts; "--simulator=1" does not.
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

namespace {

// The simulated mount on both of the box's serial ports: it hears what the box
// writes and its answers wait in the box for the next serial read.
void attachToBox(sim::SimulatedBox& box, const std::shared_ptr<sim::SimulatedScope>& scope) {
    for (int port = 0; port < 2; ++port)
        box.setSerialPeer(port, [&box, scope, port](std::string_view bytes) {
            // The callback holds the scope by shared pointer, which keeps it alive while the box
            // holds the callback, and holds the box by reference.
            box.queueSerialInput(port, scope->receive(bytes));
        });
}

}  // namespace

InstalledDevices installDevices(Workspace& ws, const DeviceOptions& options) {
    auto backend = makeUsbBackend(options, ws.platform.clock);
    InstalledDevices installed;
    std::shared_ptr<sim::SimulatedScope> scope;
    if (options.simulator) {
        // The cast holds because makeUsbBackend returns a SimulatedBox whenever options.simulator
        // is set.
        auto* box = static_cast<sim::SimulatedBox*>(backend.get());
        installed.simulatedBox = box;
        scope = std::make_shared<sim::SimulatedScope>(options.scope, ws.platform.clock, box);
        installed.simulatedScope = scope.get();
        attachToBox(*box, scope);
    }
    setUsbBackend(ws.camera, std::move(backend));
    // The options' trace file wins; the environment is asked only when the options give none.
    const auto traceFile = options.usbTrace ? options.usbTrace : usbTraceRequestedByEnvironment();
    if (traceFile) {
        auto trace = std::make_unique<UsbTrace>(*traceFile, ws.platform.clock);
        installed.trace = trace->good() ? UsbTraceStart::Started : UsbTraceStart::CannotOpen;
        if (trace->good()) ws.camera.link.trace = std::move(trace);
    }

    std::unique_ptr<SerialPort> pcPort;
    // The pseudo-terminal is tried only with the simulator, and only when neither --port nor a
    // configured COM port names a device; if it fails to open, the termios port below is used.
    if (scope && !options.serialDevice && !comPortConfigured()) {
        if (auto server = sim::PtyScopeServer::open(scope)) {
            installed.ownMountDevice = server->devicePath();
            pcPort = std::make_unique<sim::ServedSerialPort>(std::move(server));
        }
    }
    if (!pcPort) pcPort = std::make_unique<TermiosSerialPort>(options.serialDevice);
    // The old port's communications are closed before the port is replaced.
    closeCommunications(ws.telescope);
    ws.telescope.pcPort = std::move(pcPort);
    return installed;
}

}  // namespace vesperin

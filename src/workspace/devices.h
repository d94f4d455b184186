#pragma once
// The composition root's one choice of devices: the simulated camera box, sky
// and mount, or real hardware. The desktop program, the command-line tool and
// the test fixtures each parse the switch once and install the devices here;
// nothing else makes a device.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera/usb_backend.h"
#include "core/platform.h"
#include "sim/scope_config.h"
#include "sim/simulator_config.h"

namespace vesperin {

namespace sim {
class SimulatedBox;
class SimulatedScope;
}
struct Workspace;

// VESPERIN_SIMULATOR set to anything but "" or "0".
bool simulatorRequestedByEnvironment();
// "--simulator" among the arguments, or the environment asks for it.
bool simulatorRequested(const std::vector<std::string>& arguments);

// VESPERIN_USB_TRACE: the file the USB transfers are traced to, when set and not empty.
std::optional<std::filesystem::path> usbTraceRequestedByEnvironment();

struct DeviceOptions {
    bool simulator = false;
    sim::SimulatorConfig simulation;
    // Trace every USB transfer to this file (a command's --trace, or VESPERIN_USB_TRACE).
    std::optional<std::filesystem::path> usbTrace;
    sim::ScopeConfig scope;                // the simulated mount and AO unit
    // The PC serial route's device, whatever the settings' COM port says
    // (the command line's --port); none: "COMn" as comPortPath() maps it.
    std::optional<std::string> serialDevice;
};

enum class UsbTraceStart { NotAsked, Started, CannotOpen };

// What was installed, for the callers that steer the simulated world (a
// covered telescope for dark frames, fault switches); null with real hardware.
struct InstalledDevices {
    sim::SimulatedBox* simulatedBox = nullptr;
    UsbTraceStart trace = UsbTraceStart::NotAsked;
    // The simulated mount and AO unit behind the box's serial ports and, when
    // no COM port device is configured, on the program's own pseudo-terminal.
    sim::SimulatedScope* simulatedScope = nullptr;
    std::string ownMountDevice;  // that pseudo-terminal's path, or ""
};

// The USB layer the options ask for: the simulated box, or libusb (real hardware).
std::unique_ptr<UsbBackend> makeUsbBackend(const DeviceOptions& options, Clock& clock);

// Puts the chosen devices behind the workspace's camera link and telescope
// link, and starts the USB trace the options ask for (or, when they ask for
// none, the environment). With the simulator, the simulated mount answers on
// the box's serial ports and, unless a COM port device is configured
// ($VESPERIN_COMn) or given, on a pseudo-terminal of the program's own that
// the PC route opens.
InstalledDevices installDevices(Workspace& ws, const DeviceOptions& options);

}  // namespace vesperin

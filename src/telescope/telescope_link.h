#pragma once
// The telescope link: the state every mount, AO and accessory command shares,
// and the transport operations all of them go through. One send operation
// carries every outgoing command (and can trace it); the route decides where
// the bytes go: one of the box's onboard serial ports (routes 0 to 2, the
// command's port number picks the port) or the PC serial port (route 3).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "camera/camera_system.h"
#include "core/core_workspace.h"
#include "core/guide_direction.h"
#include "core/settings_choices.h"
#include "telescope/box_serial_port.h"
#include "telescope/lx200_text.h"
#include "telescope/serial_port.h"

namespace vesperin {

inline constexpr int kPcRoute = 3;
inline constexpr int kBoxSerialPorts = 3;
inline constexpr std::size_t kLineLimit = 50;        // a PC line read takes at most this many bytes
inline constexpr std::size_t kObjectInfoBytes = 33;  // the object info read from a box port

// What goes wrong on the link. Each failure was shown to the user once where
// it happened, except NoReply, which the operation that needed the reply decides on.
enum class ScopeResult { Ok, OpenFailed, SendFailed, ReadFailed, NoReply };

// Where the commands go and how the mount is driven: from the settings when
// the link is prepared, and open to a caller's own choice afterwards (the
// command line's --route and --drive), which never reaches the settings.
struct LinkConfig {
    int route = 0;          // 0, 1, 2: onboard port; 3: the PC serial port
    int telescopePort = 0;  // the onboard port of the mount commands: 0 or 1
    DriveMethod drive = DriveMethod::None;
    int comNumber = 1;  // the PC route's COMn
};

// The in-place command texts of the manual moves and the focuser.
struct MountCommandState {
    Lx200Rate rate = Lx200Rate::Slew;
    GuideDirection move = GuideDirection::West;
    FocusSpeed focusSpeed = FocusSpeed::Slow;
    FocusDirection focusDirection = FocusDirection::In;
};

// The directions of the AO corrections for +x, -x, +y, -y image offsets, as they start.
inline constexpr DirectionMap kInitialAoDirections{GuideDirection::East, GuideDirection::West, GuideDirection::North,
                                                   GuideDirection::South};

// The AO unit's bookkeeping and the accessory's position.
struct AoState {
    int y = 0;  // grows with north steps, falls with south
    int x = 0;  // grows with east steps, falls with west
    bool atLimit = false;
    std::optional<std::uint32_t> lastBumpMs;  // no bump yet: the first is not held back
    char lastBumpLetter = ' ';
    int accessoryPosition = 1;
    int accessoryHighest = 7;
    int accessoryPort = 2;
    DirectionMap aoDirections = kInitialAoDirections;
};

enum class TraceDirection { Sent, Received };
struct SerialTraceEntry {
    std::uint32_t timeMs = 0;
    TraceDirection direction = TraceDirection::Sent;
    std::string device;
    std::string bytes;
};
using SerialTrace = std::function<void(const SerialTraceEntry&)>;

struct TelescopeLink {
    TelescopeLink(CoreWorkspace& ws, CameraSystem& camera);

    CoreWorkspace& ws;
    CameraSystem& camera;
    LinkConfig config;
    bool prepared = false;               // the first use in a run has loaded the settings
    std::unique_ptr<SerialPort> pcPort;  // the composition root's choice; none: the PC route cannot open
    std::array<BoxSerialPort, kBoxSerialPorts> boxPorts;
    std::string reply;           // the last reply read
    std::string objectInfo;      // "#:LI#"'s answer up to its '#'
    std::string slewResultText;  // a refused slew's answer up to its '#'; empty when accepted
    char slewResult = '0';
    MountCommandState commands;
    bool moving = false;
    bool focusMoving = false;
    std::uint8_t guidePortBits = 0;
    AoState ao;
    SerialTrace trace;  // told of every command sent and reply read
};

// The route, onboard port, drive and COM port from the settings: the onboard
// port choice '1' (COM port field 1) gives port 0, anything else port 1.
void prepareLink(TelescopeLink& link, const SettingsRecord& settings);

// The one send operation. PC route: opens the port if needed (a failed open is
// reported and nothing is sent), writes, waits 1 + 10 ms and then 50 ms; a
// command that starts with 'H' expects an echo starting 'H' and shows
// "Return from AO - " and the answer otherwise. Onboard route: one packet.
ScopeResult sendCommand(TelescopeLink& link, int port, std::string_view text);
// The AO unit's send: as sendCommand, with the route as the onboard port
// number, a 50 ms pause on every route, and the 'H' echo read on every route
// (one byte from an onboard port).
ScopeResult aoSend(TelescopeLink& link, std::string_view command);
// A reply of `length` bytes from an onboard port, or a line from the PC port;
// a 33-byte read becomes the object info.
ScopeResult readReply(TelescopeLink& link, int port, std::size_t length);
// The answer to "#:MS#": '0' accepted (the result text is emptied), anything
// else refused, with the text that follows.
ScopeResult readSlewResult(TelescopeLink& link, int port);
ScopeResult readSingleReply(TelescopeLink& link, int port);
// Reads and drops the answers to commands whose replies nobody waits for.
ScopeResult discardReplies(TelescopeLink& link, int port);
// The box's guide-port relays (west 1, south 2, north 4, east 8; 0 all open).
ScopeResult writeGuidePort(TelescopeLink& link, std::uint8_t bits);

// Opens the PC port now (the open communications step), reporting a failure.
ScopeResult openCommunications(TelescopeLink& link);
void closeCommunications(TelescopeLink& link);

// Waits on the program's clock until it reaches `untilMs`.
void waitUntil(Clock& clock, std::uint32_t untilMs);

}  // namespace vesperin

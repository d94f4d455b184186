#include "telescope/telescope_link.h"

#include <algorithm>
#include <cstdio>

#include "camera/camera_operations.h"
#include "camera/usb_backend.h"
#include "core/messages.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kWriteLinePauseMs = 1;
inline constexpr std::uint32_t kWriteLineSettleMs = 10;
inline constexpr std::uint32_t kAfterSendMs = 50;

void say(TelescopeLink& link, const std::string& text) {
    showMessage(link.ws.platform.messenger, kCallerTextMessage, text);
}

void traced(TelescopeLink& link, TraceDirection direction, const std::string& device, std::string_view bytes) {
    if (link.trace) link.trace({link.ws.platform.clock.milliseconds(), direction, device, std::string(bytes)});
}

bool pcRoute(const TelescopeLink& link) { return link.config.route == kPcRoute; }

BoxSerialPort& boxPort(TelescopeLink& link, int port) {
    return link.boxPorts[static_cast<std::size_t>(std::clamp(port, 0, kBoxSerialPorts - 1))];
}

// A failed call on the PC port: "ERROR %d " with its code, and the port is
// closed (the next command opens it again). The box's failures were shown by
// the camera link already.
void resultCheck(TelescopeLink& link, SerialOutcome outcome) {
    if (outcome.ok() || !pcRoute(link)) return;
    char text[32];
    std::snprintf(text, sizeof text, "ERROR %d ", outcome.code);
    say(link, text);
    if (link.pcPort) link.pcPort->close();
}

// The port a command goes to, opened; nullptr after a failure was reported.
SerialPort* openPort(TelescopeLink& link, int port) {
    if (!pcRoute(link)) {
        BoxSerialPort& box = boxPort(link, port);
        if (!box.isOpen() && !box.open(0).ok()) return nullptr;
        return &box;
    }
    if (openCommunications(link) != ScopeResult::Ok) return nullptr;
    return link.pcPort.get();
}

// A PC line read ends with the receive flush, so that the rest of a long
// answer does not become the next reply.
ScopeResult readInto(TelescopeLink& link, SerialPort& port, std::size_t limit) {
    SerialRead r = port.read(limit);
    if (pcRoute(link)) port.discardInput();
    link.reply = r.bytes;
    if (!r.bytes.empty()) traced(link, TraceDirection::Received, port.name(), r.bytes);
    if (!r.outcome.ok()) {
        resultCheck(link, r.outcome);
        return ScopeResult::ReadFailed;
    }
    return r.bytes.empty() ? ScopeResult::NoReply : ScopeResult::Ok;
}

ScopeResult readLine(TelescopeLink& link, int port, std::size_t boxLength) {
    SerialPort* p = openPort(link, port);
    if (!p) return ScopeResult::OpenFailed;
    return readInto(link, *p, pcRoute(link) ? kLineLimit : boxLength);
}

// The 'H' echo rule of the AO unit: an answer that does not start with 'H' is shown.
void checkEcho(TelescopeLink& link, SerialPort& port, std::size_t boxLength) {
    const ScopeResult r = readInto(link, port, pcRoute(link) ? kLineLimit : boxLength);
    if (r == ScopeResult::ReadFailed) return;
    if (link.reply.empty() || link.reply[0] != 'H') say(link, "Return from AO - " + link.reply);
}

}  // namespace

TelescopeLink::TelescopeLink(CoreWorkspace& ws, CameraSystem& camera)
    : ws(ws),
      camera(camera),
      boxPorts{BoxSerialPort(ws, camera, 0), BoxSerialPort(ws, camera, 1), BoxSerialPort(ws, camera, 2)} {}

void prepareLink(TelescopeLink& link, const SettingsRecord& settings) {
    link.config.telescopePort = settings.comPortNumber == 1 ? 0 : 1;
    link.config.route = settings.serialRoute;
    link.config.drive = settings.driveMethod;
    link.config.comNumber = settings.aoComPortIndex + 1;
}

void waitUntil(Clock& clock, std::uint32_t untilMs) {
    for (std::uint32_t now = clock.milliseconds(); tickBefore(now, untilMs); now = clock.milliseconds())
        clock.sleepMs(untilMs - now);
}

ScopeResult openCommunications(TelescopeLink& link) {
    if (link.pcPort && link.pcPort->isOpen()) return ScopeResult::Ok;
    if (link.pcPort) {
        const SerialOutcome o = link.pcPort->open(link.config.comNumber);
        if (o.ok()) return ScopeResult::Ok;
        resultCheck(link, o);
    }
    say(link, "Open Communications Failed");
    return ScopeResult::OpenFailed;
}

void closeCommunications(TelescopeLink& link) {
    if (link.pcPort) link.pcPort->close();
}

namespace {

// Writes one command; the PC route's write-line pauses follow, and the pause
// after the command where the route (or the AO unit) asks for one. A command
// starting with 'H' then reads its echo.
ScopeResult transmit(TelescopeLink& link, int port, std::string_view text, bool pauseOnBox, bool echoOnBox) {
    SerialPort* p = openPort(link, port);
    if (!p) return ScopeResult::OpenFailed;
    traced(link, TraceDirection::Sent, p->name(), text);
    const SerialOutcome o = p->write(text);
    if (!o.ok()) {
        resultCheck(link, o);
        return ScopeResult::SendFailed;
    }
    Clock& clock = link.ws.platform.clock;
    if (pcRoute(link)) {
        clock.sleepMs(kWriteLinePauseMs);
        clock.sleepMs(kWriteLineSettleMs);
    }
    if (pcRoute(link) || pauseOnBox) clock.sleepMs(kAfterSendMs);
    if (!text.empty() && text[0] == 'H' && (pcRoute(link) || echoOnBox)) checkEcho(link, *p, 1);
    return ScopeResult::Ok;
}

}  // namespace

ScopeResult sendCommand(TelescopeLink& link, int port, std::string_view text) {
    return transmit(link, port, text, false, false);
}

ScopeResult aoSend(TelescopeLink& link, std::string_view command) {
    // The AO unit hangs on the route itself: an onboard route is also its port number.
    return transmit(link, link.config.route, command, true, true);
}

ScopeResult readReply(TelescopeLink& link, int port, std::size_t length) {
    const ScopeResult r = readLine(link, port, length);
    if (length == kObjectInfoBytes) link.objectInfo = replyText(link.reply);
    return r;
}

ScopeResult readSlewResult(TelescopeLink& link, int port) {
    ScopeResult r = readLine(link, port, 1);
    if (r == ScopeResult::Ok && !pcRoute(link) && link.reply[0] != '0') {
        const std::string first = link.reply;
        const ScopeResult more = readLine(link, port, kObjectInfoBytes);
        link.reply = first + link.reply;
        if (more == ScopeResult::ReadFailed || more == ScopeResult::OpenFailed) r = more;
    }
    if (r != ScopeResult::Ok) return r;
    link.slewResult = link.reply[0];
    link.slewResultText = link.slewResult == '0' ? std::string() : replyText(link.reply);
    return r;
}

ScopeResult readSingleReply(TelescopeLink& link, int port) { return readLine(link, port, 1); }

ScopeResult discardReplies(TelescopeLink& link, int port) {
    SerialPort* p = openPort(link, port);
    if (!p) return ScopeResult::OpenFailed;
    const SerialOutcome o = p->drain();
    if (!o.ok()) {
        resultCheck(link, o);
        return ScopeResult::ReadFailed;
    }
    return ScopeResult::Ok;
}

ScopeResult writeGuidePort(TelescopeLink& link, std::uint8_t bits) {
    if (openCameraLink(link.ws, link.camera, false) != CameraOpenResult::Open) return ScopeResult::OpenFailed;
    traced(link, TraceDirection::Sent, "guide port", std::string(1, static_cast<char>(bits)));
    if (setGuidePort(link.ws, link.camera, bits) != CameraResult::Ok) return ScopeResult::SendFailed;
    link.guidePortBits = bits;
    return ScopeResult::Ok;
}

}  // namespace vesperin

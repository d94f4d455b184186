#include "camera/usb_link.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/settings_record.h"

namespace vesperin {

bool acceptedProductId(const std::string& text) {
    for (const char* id : kAcceptedProductIds)
        if (text == id) return true;
    return false;
}

namespace {

void showErrorBox(Messenger& messenger, const char* text) {
    messenger.show({text, "Error", BoxIcon::Stop, false});
}

}  // namespace

OsVersion hostOsVersion() {
    OsVersion v;
    utsname u{};
    if (::uname(&u) == 0) std::sscanf(u.release, "%d.%d", &v.major, &v.minor);
    return v;
}

std::optional<std::string> idTextAfter(const std::string& path, const char* key) {
    auto at = path.find(key);
    if (at == std::string::npos) return std::nullopt;
    // Past the three letters and one separator; a path that ends early gives fewer characters.
    auto start = at + 4;
    if (start >= path.size()) return std::string();
    return path.substr(start, 4);
}

DiscoveryResult discoverBox(UsbLink& link, UsbBackend& backend, const SettingsRecord& settings,
                            Messenger& messenger, OsVersion os) {
    auto members = backend.listInterfaces();
    if (!members) {
        showMessage(messenger, kCallerTextMessage, "Could not attach to PnP node");
        return DiscoveryResult::ListUnavailable;
    }
    // Handles opened by this discovery; an earlier one is superseded (and closed)
    // when a later interface is accepted, and all are closed if discovery ends early.
    std::optional<UsbHandle> opened;
    bool openedBoxIds = false;
    auto abandon = [&] {
        if (opened) backend.close(*opened);
        if (link.deviceHandle == opened) link.deviceHandle.reset();
    };
    int examined = std::min<int>(kInterfaceMembersExamined, static_cast<int>(members->size()));
    for (int n = 0; n < examined; ++n) {
        const UsbInterfaceMember& m = (*members)[static_cast<std::size_t>(n)];
        if (m.kind == UsbInterfaceMember::Kind::Missing) continue;  // gaps do not end the scan
        if (m.kind == UsbInterfaceMember::Kind::PathUnavailable) {
            showErrorBox(messenger, "Could not find the system name for this HID device");
            abandon();
            return DiscoveryResult::PathUnavailable;
        }
        if (auto vid = idTextAfter(m.path, "vid")) link.vendorIdText = *vid;
        if (auto pid = idTextAfter(m.path, "pid")) link.productIdText = *pid;
        const bool boxIds = acceptedProductId(link.productIdText);
        if (!boxIds && !settings.ignoreVidPid) continue;
        // "Ignore VID/PID" lets another device stand in for the box, but never in
        // place of one that carries the box's own ids.
        if (!boxIds && openedBoxIds) continue;
        UsbOpenResult o = backend.open(m.path);
        if (!o.opened) {
            showErrorBox(messenger, "Could not open HID device");
            abandon();
            return DiscoveryResult::OpenFailed;
        }
        if (opened) backend.close(*opened);
        opened = o.handle;
        openedBoxIds = boxIds;
        link.deviceHandle = o.handle;
        UsbDeviceAttributes a = backend.attributes(o.handle);
        UsbDeviceEntry& e = link.deviceTable[static_cast<std::size_t>(n)];
        e.vendorId = a.vendorId;
        e.productId = a.productId;
        e.manufacturer = a.manufacturer.value_or("- not present -");
        e.product = a.product.value_or("- not present -");
    }
    if (!opened) {
        showMessage(messenger, kCallerTextMessage, "USB ZEBIO device not found");
        link.cameraFound = false;
        return DiscoveryResult::NotFound;
    }
    // The interrupt-blocking download option concerned an old desktop platform
    // whose version numbers a Linux kernel can share; it never applies here.
    link.legacyPlatform = false;
    if (settings.showUsbDebugInfo) {
        char text[120];
        std::snprintf(text, sizeof text, "Camera Found, \nZEBIO = %6d\nO/S = %4d.%4d", static_cast<int>(*opened),
                      os.major, os.minor);
        showMessage(messenger, kCallerTextMessage, text);
    }
    link.cameraFound = true;
    return DiscoveryResult::Found;
}

namespace {

std::size_t writeCount(const UsbLink& link) {
    return static_cast<std::size_t>(std::clamp(link.transferCount, 0, static_cast<int>(kCommandBlockBytes)));
}

LinkTransfer written(UsbLink& link, const UsbTransferResult& r, Messenger& messenger) {
    LinkTransfer t;
    link.bytesWritten = static_cast<std::uint32_t>(r.bytes);
    t.bytes = r.bytes;
    if (!r.ok) {
        showMessage(messenger, kCallerTextMessage, "Could not write ZEBIO Output - try rebooting USB device");
        t.result = LinkResult::Failed;
        return t;
    }
    t.result = LinkResult::Ok;
    return t;
}

// The one place where blocks go to the USB layer, so that the trace sees every one.
UsbTransferResult writeBlock(UsbLink& link, UsbBackend& backend, std::uint32_t timeoutMs) {
    if (!link.deviceHandle) return {};
    if (link.trace) link.trace->written(link.commandBlock.data(), writeCount(link));
    return backend.write(*link.deviceHandle, link.commandBlock.data(), writeCount(link), timeoutMs);
}

}  // namespace

LinkTransfer writeCommandBlock(UsbLink& link, UsbBackend& backend, Messenger& messenger, std::uint32_t timeoutMs) {
    return written(link, writeBlock(link, backend, timeoutMs), messenger);
}

LinkTransfer writeCommandBlockRun(UsbLink& link, UsbBackend& backend, Messenger& messenger, Clock& clock,
                                  std::uint32_t gapMs, std::uint32_t untilMs, std::uint32_t timeoutMs) {
    if (!tickBefore(clock.milliseconds(), untilMs)) return {LinkResult::Ok, 0};
    UsbTransferResult r{};
    if (link.trace) {
        // Traced, the run is made write by write so that each has its line.
        do {
            r = writeBlock(link, backend, timeoutMs);
            if (!r.ok) break;
            clock.sleepMs(gapMs);
        } while (tickBefore(clock.milliseconds(), untilMs));
    } else if (link.deviceHandle) {
        r = backend.writeRun(*link.deviceHandle, link.commandBlock.data(), writeCount(link), timeoutMs, clock, gapMs,
                             untilMs)
                .last;
    }
    return written(link, r, messenger);
}

LinkTransfer readDataBlock(UsbLink& link, UsbBackend& backend, Messenger& messenger, std::uint32_t timeoutMs) {
    LinkTransfer t;
    auto count = static_cast<std::size_t>(std::clamp(link.transferCount, 0, static_cast<int>(kInputBufferBytes)));
    UsbTransferResult r{false, 0, 9};  // no open device: a bad handle
    if (link.deviceHandle) {
        if (link.trace) link.trace->read(count);
        r = backend.read(*link.deviceHandle, link.inputBuffer.data(), count, timeoutMs);
    }
    link.bytesRead = static_cast<std::uint32_t>(r.bytes);
    t.bytes = r.bytes;
    if (!r.ok) {
        char text[80];
        std::snprintf(text, sizeof text, "Error %d trying to read ZEBIO data from USB\n", r.error);
        showMessage(messenger, kCallerTextMessage, text);
        t.result = LinkResult::Failed;
        return t;
    }
    t.result = r.bytes < count ? LinkResult::ShortRead : LinkResult::Ok;
    return t;
}

void closeLink(UsbLink& link, UsbBackend& backend) {
    if (link.deviceHandle) backend.close(*link.deviceHandle);
    link.deviceHandle.reset();
}

}  // namespace vesperin

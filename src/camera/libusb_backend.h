#pragma once
// Real hardware through libusb-1.0: every USB device is listed as a path
// carrying its vendor and product id ("usb:3-7#vid_xxxx&pid_xxxx"); opening
// claims the first interface and uses its first bulk OUT and bulk IN endpoints.
// A kernel driver is never detached: a device one holds is not opened.
// Built without libusb, the list is empty and no box is ever found.

#include <memory>

#include "camera/usb_backend.h"

namespace vesperin {

enum class UsbDeviceAccess { Free, NotOpenable, HeldByKernelDriver };

// Which vendor-specific devices discovery gets to see. A device with the box's
// product id always; any other (the candidates of "Ignore VID/PID") only when
// this program can open it and no kernel driver holds it, so that a USB-serial
// adapter in use is never taken over.
bool offeredToDiscovery(bool boxProductId, UsbDeviceAccess access);

class LibusbBackend : public UsbBackend {
public:
    LibusbBackend();
    ~LibusbBackend() override;
    LibusbBackend(const LibusbBackend&) = delete;
    LibusbBackend& operator=(const LibusbBackend&) = delete;

    std::optional<std::vector<UsbInterfaceMember>> listInterfaces() override;
    UsbOpenResult open(const std::string& path) override;
    UsbDeviceAttributes attributes(UsbHandle handle) override;
    UsbTransferResult write(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                            std::uint32_t timeoutMs) override;
    UsbTransferResult read(UsbHandle handle, std::uint8_t* data, std::size_t count, std::uint32_t timeoutMs) override;
    void close(UsbHandle handle) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesperin

/*
 * Drives real USB hardware through libusb, hiding its device pointers behind path strings and
 * small integer handles. listInterfaces keeps a reference to each device it offers, keyed by path,
 * until the next listing. open accepts only a path from that latest listing; it claims the
 * interface and files the endpoints under a new handle. write, read, attributes and close find the
 * device by that handle. Without libusb every call reports that there is nothing.
 */
#include "camera/libusb_backend.h"

#include <cerrno>
#include <cstdio>
#include <map>

#include "camera/usb_link.h"

#ifdef VESPERIN_HAVE_LIBUSB
#include <libusb.h>
#endif

namespace vesperin {

bool offeredToDiscovery(bool boxProductId, UsbDeviceAccess access) {
    // The box is always offered, so that a box that cannot be opened is
    // reported as such; any other device only when it is free to take.
    return boxProductId || access == UsbDeviceAccess::Free;
}

#ifdef VESPERIN_HAVE_LIBUSB

namespace {

struct OpenDevice {
    libusb_device_handle* handle = nullptr;
    unsigned char endpointOut = 0;
    unsigned char endpointIn = 0;
    int interfaceNumber = 0;
    std::uint16_t vendorId = 0, productId = 0;
    std::uint8_t manufacturerIndex = 0, productIndex = 0;
};

std::string pathOf(libusb_device* dev, const libusb_device_descriptor& d) {
    char text[96];
    // Bus 3, address 7 gives "usb:3-7#" followed by the ids as four hex digits each.
    std::snprintf(text, sizeof text, "usb:%u-%u#vid_%04x&pid_%04x", libusb_get_bus_number(dev),
                  libusb_get_device_address(dev), d.idVendor, d.idProduct);
    return text;
}

// The first interface's number and its first bulk OUT and IN endpoints, when
// that interface is vendor-specific as the box's is.
bool boxLikeInterface(libusb_device* dev, OpenDevice& od) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(dev, &config) != 0) return false;
    bool found = false;
    if (config->bNumInterfaces >= 1 && config->interface[0].num_altsetting >= 1) {
        const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
        od.interfaceNumber = alt.bInterfaceNumber;
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& ep = alt.endpoint[e];
            // Interrupt and isochronous endpoints are skipped; only bulk ones count.
            if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
            bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            // The first bulk endpoint found in each direction is kept; later ones are ignored.
            if (in && !od.endpointIn) od.endpointIn = ep.bEndpointAddress;
            if (!in && !od.endpointOut) od.endpointOut = ep.bEndpointAddress;
        }
        // All three conditions are needed: vendor-specific class and one bulk endpoint each way.
        found = alt.bInterfaceClass == LIBUSB_CLASS_VENDOR_SPEC && od.endpointIn && od.endpointOut;
    }
    libusb_free_config_descriptor(config);
    return found;
}

bool boxProductId(std::uint16_t productId) {
    char text[8];
    // The product id goes to acceptedProductId as four lowercase hex digits, such as 0x1a2 as
    // "01a2".
    std::snprintf(text, sizeof text, "%04x", productId);
    return acceptedProductId(text);
}

// Whether this program could take the device: opened for a moment to ask.
UsbDeviceAccess accessOf(libusb_device* dev, int interfaceNumber) {
    libusb_device_handle* h = nullptr;
    if (libusb_open(dev, &h) != 0) return UsbDeviceAccess::NotOpenable;
    // Any return other than 1, an error included, counts as no kernel driver.
    const bool held = libusb_kernel_driver_active(h, interfaceNumber) == 1;
    libusb_close(h);
    return held ? UsbDeviceAccess::HeldByKernelDriver : UsbDeviceAccess::Free;
}

// libusb's errors are negative codes; the message shows a positive error number.
int errorNumber(int code) { return code < 0 ? -code : code; }

}  // namespace

struct LibusbBackend::Impl {
    // Only used when initialised is true.
    libusb_context* context = nullptr;
    bool initialised = false;
    // Each entry holds one reference from libusb_ref_device, so the device outlives the freed
    // list.
    std::map<std::string, libusb_device*> listed;  // referenced until the next listing
    std::map<UsbHandle, OpenDevice> open;
    // Handles start at 1 and only grow, so a closed handle is never issued again.
    UsbHandle nextHandle = 1;

    void releaseListed() {
        for (auto& [path, dev] : listed) libusb_unref_device(dev);
        listed.clear();
    }
};

LibusbBackend::LibusbBackend() : impl_(std::make_unique<Impl>()) {
    // A failed init leaves initialised false: listing then reports failure, and the destructor
    // skips libusb_exit.
    impl_->initialised = libusb_init(&impl_->context) == 0;
}

LibusbBackend::~LibusbBackend() {
    // Devices still open are released and closed before the context is exited, since they belong
    // to it.
    for (auto& [h, d] : impl_->open) {
        libusb_release_interface(d.handle, d.interfaceNumber);
        libusb_close(d.handle);
    }
    impl_->releaseListed();
    if (impl_->initialised) libusb_exit(impl_->context);
}

std::optional<std::vector<UsbInterfaceMember>> LibusbBackend::listInterfaces() {
    if (!impl_->initialised) return std::nullopt;
    libusb_device** list = nullptr;
    ssize_t n = libusb_get_device_list(impl_->context, &list);
    if (n < 0) return std::nullopt;
    // Dropped only after a listing succeeds, so a failed listing keeps the earlier paths usable.
    impl_->releaseListed();
    std::vector<UsbInterfaceMember> members;
    for (ssize_t i = 0; i < n; ++i) {
        libusb_device_descriptor d{};
        if (libusb_get_device_descriptor(list[i], &d) != 0) {
            // An unreadable descriptor is still counted, as a member with no path.
            members.push_back({UsbInterfaceMember::Kind::PathUnavailable, {}});
            continue;
        }
        // Only devices whose first interface could carry the box's blocks: the
        // scan looks at no more than 20, so keyboards and hubs must not crowd it.
        OpenDevice probe;
        if (!boxLikeInterface(list[i], probe)) continue;
        if (!offeredToDiscovery(boxProductId(d.idProduct), accessOf(list[i], probe.interfaceNumber))) continue;
        std::string path = pathOf(list[i], d);
        impl_->listed[path] = libusb_ref_device(list[i]);
        members.push_back({UsbInterfaceMember::Kind::Present, path});
    }
    libusb_free_device_list(list, 1);
    return members;
}

UsbOpenResult LibusbBackend::open(const std::string& path) {
    auto it = impl_->listed.find(path);
    // Only paths from the latest listing open; anything else gets the default result.
    if (it == impl_->listed.end()) return {};
    libusb_device* dev = it->second;
    OpenDevice od;
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(dev, &d) != 0) return {};
    od.vendorId = d.idVendor;
    od.productId = d.idProduct;
    od.manufacturerIndex = d.iManufacturer;
    od.productIndex = d.iProduct;
    if (!boxLikeInterface(dev, od)) return {};
    if (libusb_open(dev, &od.handle) != 0) return {};
    // A device that a kernel driver holds is somebody else's (a serial adapter
    // of the mount, say): it is never detached from its driver.
    if (libusb_kernel_driver_active(od.handle, od.interfaceNumber) == 1 ||
        libusb_claim_interface(od.handle, od.interfaceNumber) != 0) {
        libusb_close(od.handle);
        return {};
    }
    // The device is filed only once the interface is claimed, so close always has something to
    // release.
    UsbHandle h = impl_->nextHandle++;
    impl_->open[h] = od;
    return {true, h};
}

UsbDeviceAttributes LibusbBackend::attributes(UsbHandle handle) {
    UsbDeviceAttributes a;
    auto it = impl_->open.find(handle);
    if (it == impl_->open.end()) return a;
    const OpenDevice& d = it->second;
    a.vendorId = d.vendorId;
    a.productId = d.productId;
    unsigned char text[256];
    auto stringAt = [&](std::uint8_t index) -> std::optional<std::string> {
        // Index 0 means the device has no such string.
        if (!index) return std::nullopt;
        // The text is limited to the 256-byte buffer.
        int n = libusb_get_string_descriptor_ascii(d.handle, index, text, sizeof text);
        if (n < 0) return std::nullopt;
        return std::string(reinterpret_cast<char*>(text), static_cast<std::size_t>(n));
    };
    a.manufacturer = stringAt(d.manufacturerIndex);
    a.product = stringAt(d.productIndex);
    return a;
}

UsbTransferResult LibusbBackend::write(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                       std::uint32_t timeoutMs) {
    auto it = impl_->open.find(handle);
    // EBADF stands for a handle that is not open, for instance one already closed.
    if (it == impl_->open.end()) return {false, 0, EBADF};
    int moved = 0;
    // libusb takes a non-const buffer for both directions; the OUT transfer only reads it.
    int rc = libusb_bulk_transfer(it->second.handle, it->second.endpointOut, const_cast<std::uint8_t*>(data),
                                  static_cast<int>(count), &moved, timeoutMs);
    // The moved count is reported even on failure, for instance a timeout after part of the data.
    return {rc == 0, static_cast<std::size_t>(moved), errorNumber(rc)};
}

UsbTransferResult LibusbBackend::read(UsbHandle handle, std::uint8_t* data, std::size_t count,
                                      std::uint32_t timeoutMs) {
    auto it = impl_->open.find(handle);
    if (it == impl_->open.end()) return {false, 0, EBADF};
    int moved = 0;
    int rc = libusb_bulk_transfer(it->second.handle, it->second.endpointIn, data, static_cast<int>(count), &moved,
                                  timeoutMs);
    return {rc == 0, static_cast<std::size_t>(moved), errorNumber(rc)};
}

void LibusbBackend::close(UsbHandle handle) {
    auto it = impl_->open.find(handle);
    // An unknown or already closed handle is ignored.
    if (it == impl_->open.end()) return;
    libusb_release_interface(it->second.handle, it->second.interfaceNumber);
    libusb_close(it->second.handle);
    impl_->open.erase(it);
}

#else  // built without libusb: no device is ever listed

struct LibusbBackend::Impl {};
LibusbBackend::LibusbBackend() : impl_(std::make_unique<Impl>()) {}
LibusbBackend::~LibusbBackend() = default;
// An empty list, not nullopt: the listing succeeds and finds nothing.
std::optional<std::vector<UsbInterfaceMember>> LibusbBackend::listInterfaces() {
    return std::vector<UsbInterfaceMember>{};
}
UsbOpenResult LibusbBackend::open(const std::string&) { return {}; }
UsbDeviceAttributes LibusbBackend::attributes(UsbHandle) { return {}; }
UsbTransferResult LibusbBackend::write(UsbHandle, const std::uint8_t*, std::size_t, std::uint32_t) {
    return {false, 0, ENODEV};
}
UsbTransferResult LibusbBackend::read(UsbHandle, std::uint8_t*, std::size_t, std::uint32_t) {
    return {false, 0, ENODEV};
}
void LibusbBackend::close(UsbHandle) {}

#endif

}  // namespace vesperin

#pragma once
// The operations the discovery and transfer algorithms need from a USB access
// layer. Device paths carry "vid_XXXX&pid_XXXX" so that discovery reads the
// product id out of the path whatever the layer underneath.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace vesperin {

// Member n of the list of interfaces: absent (a gap), present with a path, or
// present but its path cannot be had.
struct UsbInterfaceMember {
    enum class Kind { Missing, Present, PathUnavailable };
    Kind kind = Kind::Missing;
    std::string path;
};

using UsbHandle = std::intptr_t;

struct UsbOpenResult {
    bool opened = false;
    UsbHandle handle = 0;
};

struct UsbTransferResult {
    bool ok = false;
    std::size_t bytes = 0;  // what the layer reported moved
    int error = 0;          // the layer's error number when !ok
};

// A run of identical writes: how many were made, and the last one's result
// (a failed write ends the run).
struct UsbRunResult {
    UsbTransferResult last{true, 0, 0};
    std::uint64_t writes = 0;
};

// Descriptive data of an opened interface; informational only.
struct UsbDeviceAttributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::optional<std::string> manufacturer;  // nullopt: cannot be read
    std::optional<std::string> product;
};

class UsbBackend {
public:
    virtual ~UsbBackend() = default;
    // nullopt when the list of interfaces cannot be had at all.
    virtual std::optional<std::vector<UsbInterfaceMember>> listInterfaces() = 0;
    virtual UsbOpenResult open(const std::string& path) = 0;
    virtual UsbDeviceAttributes attributes(UsbHandle handle) = 0;
    // One transfer each; the timeout covers whatever the block makes the box do.
    virtual UsbTransferResult write(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                    std::uint32_t timeoutMs) = 0;
    virtual UsbTransferResult read(UsbHandle handle, std::uint8_t* data, std::size_t count,
                                   std::uint32_t timeoutMs) = 0;
    virtual void close(UsbHandle handle) = 0;
    // Writes the same block again and again, waiting `gapMs` on `clock` after
    // each, until the clock reaches `untilMs`; the first failed write ends the
    // run. A long exposure keeps its image so (clear 8 back to back). This
    // makes the writes one by one; a layer that can make a run at once, with
    // the same writes and the same time passing, overrides it.
    virtual UsbRunResult writeRun(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                  std::uint32_t timeoutMs, Clock& clock, std::uint32_t gapMs, std::uint32_t untilMs);
};

// True while the millisecond tick has not reached `untilMs` (the tick wraps).
inline bool tickBefore(std::uint32_t now, std::uint32_t untilMs) {
    return static_cast<std::int32_t>(now - untilMs) < 0;
}

}  // namespace vesperin

#pragma once
// The one link to the interface box: finding and opening the box, writing a
// command block, reading a reply or image block, and closing at exit.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera/command_block.h"
#include "camera/usb_backend.h"
#include "camera/usb_trace.h"
#include "core/platform.h"
#include "core/zero_page_allocator.h"

namespace vesperin {

struct SettingsRecord;

inline constexpr std::size_t kInputBufferBytes = 1200000;
inline constexpr int kInterfaceMembersExamined = 20;
inline constexpr const char* kAcceptedProductIds[] = {"0537", "0507"};

// The box's own product ids, as the four characters after "pid" in a device path.
bool acceptedProductId(const std::string& text);

// Descriptive data of each opened interface; kept, not used.
struct UsbDeviceEntry {
    std::uint16_t vendorId = 0;
    std::string manufacturer;
    std::uint16_t productId = 0;
    std::string product;
};

struct UsbLink {
    UsbLink() : inputBuffer(kInputBufferBytes) {}

    std::optional<UsbHandle> deviceHandle;
    bool cameraFound = false;
    std::string productIdText;  // four characters after "pid" in the device path
    std::string vendorIdText;   // four characters after "vid"
    CommandBlockBytes commandBlock{};
    int transferCount = 0;
    ZeroedVector<std::uint8_t> inputBuffer;
    std::uint32_t bytesWritten = 0;
    std::uint32_t bytesRead = 0;
    bool legacyPlatform = false;
    std::array<UsbDeviceEntry, kInterfaceMembersExamined> deviceTable{};
    // When set, every transfer is traced, one line each, as it is made.
    std::unique_ptr<UsbTrace> trace;
};

enum class DiscoveryResult { Found, NotFound, ListUnavailable, PathUnavailable, OpenFailed };

// Operating system version as the found message shows it.
struct OsVersion {
    int major = 0;
    int minor = 0;
};
OsVersion hostOsVersion();

// Finds the box and opens it; reports as the user sees it. The camera-found
// flag is set on success, cleared when no accepted interface exists, and
// unchanged when discovery ends early.
DiscoveryResult discoverBox(UsbLink& link, UsbBackend& backend, const SettingsRecord& settings,
                            Messenger& messenger, OsVersion os = hostOsVersion());

enum class LinkResult { Ok, Failed, ShortRead };

struct LinkTransfer {
    LinkResult result = LinkResult::Failed;
    std::size_t bytes = 0;
    bool ok() const { return result == LinkResult::Ok; }
};

// Writes the first transferCount bytes of the command block in one transfer.
// A failure reports "Could not write ZEBIO Output - try rebooting USB device".
LinkTransfer writeCommandBlock(UsbLink& link, UsbBackend& backend, Messenger& messenger,
                               std::uint32_t timeoutMs = 2000);

// Writes the command block again and again, `gapMs` (1 or more) apart, until
// the clock reaches `untilMs`. A failure ends the run and is reported once, as
// a failed write is.
LinkTransfer writeCommandBlockRun(UsbLink& link, UsbBackend& backend, Messenger& messenger, Clock& clock,
                                  std::uint32_t gapMs, std::uint32_t untilMs, std::uint32_t timeoutMs = 2000);

// Reads transferCount bytes to the start of the input buffer in one transfer.
// A failure reports the error number and leaves the buffer as it was; a read
// that moved fewer bytes than asked is ShortRead (not reported here: a serial
// read with nothing queued is short by nature).
LinkTransfer readDataBlock(UsbLink& link, UsbBackend& backend, Messenger& messenger, std::uint32_t timeoutMs);

// Closes the device handle (the exit command).
void closeLink(UsbLink& link, UsbBackend& backend);

// The four characters that follow "key" plus one separator in a device path
// ("vid_0537" -> "0537"), or nullopt when the key is absent.
std::optional<std::string> idTextAfter(const std::string& path, const char* key);

}  // namespace vesperin

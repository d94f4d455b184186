/*
 * Stands in for the USB layer in tests. The interface list, open failures, write and read
 * failures, and the read replies are all set through public fields. Every write and read is
 * appended to events in call order, stamped with the optional clock, and tests then inspect that
 * transcript, the opened paths and the closed handles. Handles are handed out in sequence from
 * nextHandle, which is why tests can expect 100 for the first box opened and 101 for the second.
 */
#pragma once
// A USB layer for tests: a scripted list of interfaces, and a transcript of
// every block written and every read asked for, with scripted replies.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "camera/usb_backend.h"

namespace vesperin::testing {

// One entry per write or read call, kept whether the transfer succeeds or fails.
struct UsbEvent {
    enum Kind { Write, Read } kind;
    std::vector<std::uint8_t> bytes;  // the block written
    std::size_t count = 0;            // bytes asked for (reads)
    std::uint32_t timeoutMs = 0;
    std::uint32_t atMs = 0;           // the clock when it happened
};

class ScriptedUsbBackend : public UsbBackend {
public:
    // Without a clock every event is stamped 0.
    explicit ScriptedUsbBackend(Clock* clock = nullptr) : clock_(clock) {}

    std::optional<std::vector<UsbInterfaceMember>> listInterfaces() override {
        // Counted on every call, including unavailable listings, so tests can tell whether
        // discovery was repeated.
        ++listings;
        if (!listAvailable) return std::nullopt;
        return members;
    }
    UsbOpenResult open(const std::string& path) override {
        // A path in failOpen gets a value-initialised result, takes no handle and is not added to
        // opened.
        if (failOpen.count(path)) return {};
        UsbHandle h = nextHandle++;
        opened.push_back(path);
        return {true, h};
    }
    // Every handle reports the same attributes, whatever path was opened.
    UsbDeviceAttributes attributes(UsbHandle) override { return {0x1234, 0x0537, std::nullopt, "box"}; }
    UsbTransferResult write(UsbHandle, const std::uint8_t* data, std::size_t count, std::uint32_t timeoutMs) override {
        // The write is recorded before the failure check, so failing writes still appear in the
        // transcript.
        events.push_back({UsbEvent::Write, std::vector<std::uint8_t>(data, data + count), count, timeoutMs, now()});
        // A failing write reports zero bytes moved and error 5.
        if (failWrites) return {false, 0, 5};
        return {true, count, 0};
    }
    UsbTransferResult read(UsbHandle, std::uint8_t* data, std::size_t count, std::uint32_t timeoutMs) override {
        events.push_back({UsbEvent::Read, {}, count, timeoutMs, now()});
        // A failing read reports zero bytes and readError, which tests may change, for example to
        // 121.
        if (failReads) return {false, 0, readError};
        // With no reply queued the read succeeds with the full count and leaves the buffer
        // untouched.
        std::size_t n = count;
        if (!replies.empty()) {
            const std::vector<std::uint8_t>& r = replies.front();
            // A reply is truncated to the count asked for, and a shorter one gives a short read,
            // for example 1000 bytes for a 436160-byte request.
            n = std::min(count, r.size());
            std::copy_n(r.begin(), n, data);
            replies.pop_front();
        }
        return {true, n, 0};
    }
    // Closing only records the handle, and the set keeps a handle closed twice just once.
    void close(UsbHandle h) override { closed.insert(h); }

    // The pointers point into events and become invalid if events grows afterwards.
    std::vector<const UsbEvent*> writes() const {
        std::vector<const UsbEvent*> w;
        for (const UsbEvent& e : events)
            if (e.kind == UsbEvent::Write) w.push_back(&e);
        return w;
    }

    std::vector<UsbInterfaceMember> members;
    bool listAvailable = true;
    std::set<std::string> failOpen;
    bool failWrites = false;
    bool failReads = false;
    int readError = 31;
    std::deque<std::vector<std::uint8_t>> replies;  // a read without a scripted reply leaves the buffer as it is
    std::vector<UsbEvent> events;
    std::vector<std::string> opened;
    std::set<UsbHandle> closed;
    int listings = 0;
    UsbHandle nextHandle = 100;

private:
    std::uint32_t now() const { return clock_ ? clock_->milliseconds() : 0; }
    Clock* clock_;
};

// These build interface-list members for present and missing interfaces.
inline UsbInterfaceMember present(const std::string& path) { return {UsbInterfaceMember::Kind::Present, path}; }
inline UsbInterfaceMember missing() { return {UsbInterfaceMember::Kind::Missing, {}}; }

}  // namespace vesperin::testing

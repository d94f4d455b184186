#pragma once
// Implementations of the platform interfaces that need no window system:
// the steady clock, a virtual clock for tests and simulations, and the
// console stand-ins the command-line tool uses.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/platform.h"

namespace vesperin {

class SteadyClock : public Clock {
public:
    std::uint32_t milliseconds() override;
    void sleepMs(std::uint32_t ms) override;
};

// Time moves only when someone waits: a wait advances it at once.
class VirtualClock : public Clock {
public:
    std::uint32_t milliseconds() override { return static_cast<std::uint32_t>(now_); }
    void sleepMs(std::uint32_t ms) override { now_ += ms; }
    void advance(std::uint64_t ms) { now_ += ms; }
    std::uint64_t now() const { return now_; }

private:
    std::uint64_t now_ = 0;
};

class NoEvents : public EventPump {
public:
    void processPending() override {}
    bool abortRequested() override { return false; }
};

class CountingBeeper : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

// Prints each box as "CAPTION: text" on a stream and answers OK.
class StreamMessenger : public Messenger {
public:
    explicit StreamMessenger(std::ostream& out) : out_(out) {}
    int show(const MessageBoxRequest& box) override;
    std::vector<std::string> shown;  // the texts, in order

private:
    std::ostream& out_;
};

}  // namespace vesperin

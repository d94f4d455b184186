#pragma once
// Everything the program needs from its surroundings, as interfaces: the real
// ones drive the application, scripted ones drive the tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vesperin {

// The millisecond clock and every wait. A test clock advances at once.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t milliseconds() = 0;  // wraps like the system's 32-bit tick
    virtual void sleepMs(std::uint32_t ms) = 0;
};

// "Process pending window messages" and the abort input of long loops.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPending() = 0;
    // True when a key or mouse button was pressed since the last call.
    virtual bool abortRequested() = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

enum class BoxIcon { None, Stop, Information, Warning };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::None;
    bool okCancel = false;
};

// Modal message boxes. Returns 1 for OK, 2 for Cancel (as the system's boxes do).
class Messenger {
public:
    virtual ~Messenger() = default;
    virtual int show(const MessageBoxRequest& box) = 0;
};

// Maps the system's drive paths ("c:\autosave\VESPRINC.ini") to host paths.
class Paths {
public:
    virtual ~Paths() = default;
    virtual std::filesystem::path dataRoot() const = 0;
    // Drive path to host path; a POSIX absolute path is returned as it is.
    virtual std::filesystem::path map(std::string_view systemPath) const = 0;
    // Does the drive letter name a drive of this machine?
    virtual bool driveExists(char letter) const = 0;
};

struct Platform {
    Clock& clock;
    EventPump& events;
    Beeper& beeper;
    Messenger& messenger;
    Paths& paths;
};

}  // namespace vesperin

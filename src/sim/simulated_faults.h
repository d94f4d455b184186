#pragma once
// Failures the simulated box shows on purpose: the box pulled out (now, or
// after so many transfers), a transfer that hangs until its timeout, an image
// block that arrives short, and a telescope on the box's serial ports that
// stops answering. They have a text form, "unplug-after=200,serial-silent",
// that the command line and the simulator window take.
//
// Transfers are counted from the moment the box is made: every write and
// every read that reaches it (discovery is not a transfer). The camera-model
// query after discovery is two; a main exposure then writes clear 8 and
// clear 0, one clear 8 for every millisecond of a host-timed wait, the read
// command, and reads the image.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesperin::sim {

struct SimulatedFaults {
    bool unplugged = false;                       // the box is gone: not listed, every transfer fails
    std::optional<std::uint64_t> unplugAfter;     // gone once this many transfers were made
    std::optional<std::uint64_t> timeoutAfter;    // the transfer after this many hangs for its timeout and fails
    std::optional<std::uint64_t> shortReadAfter;  // the first read after this many transfers brings half its bytes
    bool serialSilent = false;                    // serial peers hear nothing and answer nothing

    bool any() const { return *this != SimulatedFaults{}; }
    bool operator==(const SimulatedFaults&) const = default;
};

// One name of the text form: a switch ("unplug") or a count ("unplug-after=N").
struct FaultName {
    const char* name;
    bool SimulatedFaults::*flag;                        // a switch, or
    std::optional<std::uint64_t> SimulatedFaults::*count;  // a count
    const char* help;
};

// Every fault name, in the order the text form and the help list them.
std::span<const FaultName> faultNames();

struct FaultParseResult {
    enum class Error { None, Empty, UnknownName, CountMissing, BadCount, SwitchWithValue };
    Error error = Error::None;
    std::string item;  // the item that was not understood
    bool ok() const { return error == Error::None; }
};

// Adds the comma-separated faults of `text` to `faults`, so that the option
// can be given more than once. Nothing is changed when an item is not understood.
FaultParseResult parseFaults(std::string_view text, SimulatedFaults& faults);

// What went wrong, for the user: "unknown fault 'x'", ...
std::string faultParseErrorText(const FaultParseResult& result);

// The text form of `faults` ("" for none); parseFaults reads it back.
std::string faultsText(const SimulatedFaults& faults);

// One line per name ("  unplug-after=N  ...\n"), for a help text.
std::string faultsHelp();

}  // namespace vesperin::sim

#pragma once
// What hangs on a simulated serial line: the LX200 mount, the AO unit and the
// accessory, sharing one byte stream as they share the program's serial
// route. The stream is read as it comes, in pieces of any size: ':' to '#' is
// an LX200 command, 'G' and 'M' begin a seven-byte AO command, 'K' centres the
// AO, 'H' is echoed, 0xA5 begins the accessory's four bytes.

#include <functional>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "sim/scope_config.h"
#include "sim/simulated_ao.h"
#include "sim/simulated_mount.h"

namespace vesperin::sim {

class SimulatedScope {
public:
    SimulatedScope(const ScopeConfig& config, Clock& clock, SimulatedBox* box)
        : mount_(config, clock, box), ao_(config, box) {}

    // Bytes from the program; returns what the devices answer to them.
    std::string receive(std::string_view bytes);

    // Told of every whole command and its answer (the sim-mount command prints them).
    using CommandLog = std::function<void(std::string_view command, std::string_view answer)>;
    void setLog(CommandLog log) { log_ = std::move(log); }

    SimulatedMount& mount() { return mount_; }
    const SimulatedAo& ao() const { return ao_; }
    int accessoryPosition() const { return accessoryPosition_; }

private:
    enum class State { Idle, Lx200, Ao, Accessory };
    std::string finish(std::string answer);

    SimulatedMount mount_;
    SimulatedAo ao_;
    int accessoryPosition_ = 0;
    State state_ = State::Idle;
    std::string pending_;
    CommandLog log_;
};

}  // namespace vesperin::sim

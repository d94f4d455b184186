#pragma once
// The simulated mount and AO unit on a pseudo-terminal: the program (or any
// other) opens the slave side as a serial port, and the server answers on the
// master side. The server keeps its own slave descriptor open in raw mode, so
// the line stays up between the clients that come and go.

#include <memory>
#include <string>

#include "sim/simulated_scope.h"

namespace vesperin::sim {

class PtyScopeServer {
public:
    // Opens a pseudo-terminal pair; nullptr when the system gives none.
    static std::unique_ptr<PtyScopeServer> open(std::shared_ptr<SimulatedScope> scope);
    ~PtyScopeServer();
    PtyScopeServer(const PtyScopeServer&) = delete;
    PtyScopeServer& operator=(const PtyScopeServer&) = delete;

    // The slave side's path, e.g. "/dev/pts/7".
    const std::string& devicePath() const { return path_; }

    // Reads what has arrived and writes the answers: waits up to `waitMs` for
    // the first bytes, then takes more until the line is quiet for a few
    // milliseconds. Returns the number of bytes taken.
    std::size_t serve(int waitMs);
    // Serves until `bytes` bytes have been taken or `waitMs` has passed.
    std::size_t serveBytes(std::size_t bytes, int waitMs);

private:
    PtyScopeServer(int master, int slave, std::string path, std::shared_ptr<SimulatedScope> scope);

    int master_;
    int slave_;
    std::string path_;
    std::shared_ptr<SimulatedScope> scope_;
};

}  // namespace vesperin::sim

/*
 * Serves the simulated scope over a pseudo-terminal pair. open() creates and unlocks the master,
 * opens the slave itself in raw mode and makes the master non-blocking. serveBytes() polls the
 * master, passes each chunk it reads to the scope's receive() and writes back whatever answer
 * comes. serve() is serveBytes() asking for one byte: it waits up to its limit for a first chunk,
 * then only as long as the line keeps talking. Nothing runs in the background, so a client's bytes
 * are answered only while a serve call is running.
 */
#include "sim/pty_scope_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace vesperin::sim {

namespace {

// Once the requested bytes are in, a call ends after the master has been silent this long, so a
// command arriving in several chunks is still served in one call.
inline constexpr int kQuietMs = 3;

// Milliseconds left before `until`, floored at 0 so that poll() never gets a negative timeout,
// which it would take as waiting forever.
int remainingMs(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Writes every byte to the non-blocking master, continuing from `done` after a partial write and
// waiting up to 100 ms each time the buffer is full.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0) return;  // nobody reads: the answer is lost, as on a real line
        } else {
            // Nothing written or a hard error: the rest is dropped without a report.
            return;
        }
    }
}

}  // namespace

std::unique_ptr<PtyScopeServer> PtyScopeServer::open(std::shared_ptr<SimulatedScope> scope) {
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal; each
    // failure below closes what is already open and returns nullptr.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return nullptr;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return nullptr;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return nullptr;
    }
    // Raw from the start: no echo of the program's commands back to it, no line editing.
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<PtyScopeServer>(new PtyScopeServer(master, slave, name, std::move(scope)));
}

PtyScopeServer::PtyScopeServer(int master, int slave, std::string path, std::shared_ptr<SimulatedScope> scope)
    : master_(master), slave_(slave), path_(std::move(path)), scope_(std::move(scope)) {}

PtyScopeServer::~PtyScopeServer() {
    ::close(slave_);
    ::close(master_);
}

// `until` bounds only the wait for the requested bytes; once they are in, each further wait is
// kQuietMs, so a client that keeps sending can hold a call past waitMs.
std::size_t PtyScopeServer::serveBytes(std::size_t bytes, int waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t taken = 0;
    int wait = waitMs;
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        const int r = ::poll(&p, 1, wait);
        // A signal interrupted poll: it is retried with the same wait.
        if (r < 0 && errno == EINTR) continue;
        // A timeout, an error, or an event without data (such as a hang-up) ends the call with
        // what was taken so far.
        if (r <= 0 || !(p.revents & POLLIN)) return taken;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return taken;
        taken += static_cast<std::size_t>(n);
        // Chunks of up to 256 bytes go to the scope as read, without waiting for a whole command.
        const std::string answer = scope_->receive(std::string_view(buffer, static_cast<std::size_t>(n)));
        if (!answer.empty()) writeAll(master_, answer);
        // Until the bytes asked for have come, or the line falls quiet after them.
        wait = taken < bytes ? remainingMs(until) : kQuietMs;
        // Past the deadline with bytes still owed: serveBytes(10, 200) that has taken 6 bytes
        // after 200 ms returns 6.
        if (taken < bytes && wait == 0) return taken;
    }
}

// One byte counts as arrived, so after the first chunk only kQuietMs of silence is awaited;
// serve(0) answers only what is already waiting.
std::size_t PtyScopeServer::serve(int waitMs) { return serveBytes(1, waitMs); }

}  // namespace vesperin::sim

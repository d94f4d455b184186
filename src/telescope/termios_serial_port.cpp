/*
 * Gives the PC serial port raw 9600-baud, 8-data-bit, no-parity, one-stop-bit access through a
 * non-blocking descriptor, where every wait happens in poll() within the configured timeouts.
 * open() sets up the line and keeps the descriptor. write() loops until all bytes are out. read()
 * takes one byte at a time until a '#', the limit or a quiet gap. drain() swallows whole bursts
 * until the line goes quiet. Every failure comes back as a negative errno in the outcome.
 */
#include "telescope/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "telescope/com_port_path.h"

namespace vesperin {

namespace {

// The time since `since` in whole milliseconds, truncated to 32 bits.
std::uint32_t elapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Modem lines that the device cannot drive (a pseudo-terminal has none) are no error.
bool modemLinesUnsupported(int error) { return error == ENOTTY || error == EINVAL || error == ENOTSUP; }

}  // namespace

TermiosSerialPort::TermiosSerialPort(std::optional<std::string> device, SerialTimeouts timeouts)
    : device_(std::move(device)), timeouts_(timeouts) {
    if (device_) path_ = *device_;
}

TermiosSerialPort::~TermiosSerialPort() { close(); }

// A zero or negative error becomes EIO, so a failure's code is always negative.
SerialOutcome TermiosSerialPort::failure(int error) { return {-(error > 0 ? error : EIO)}; }

SerialOutcome TermiosSerialPort::open(int comNumber) {
    // Any earlier descriptor is closed first, so calling open again replaces it rather than
    // leaking it.
    close();
    path_ = device_ ? *device_ : comPortPath(comNumber);
    // O_NONBLOCK keeps open and later calls from blocking, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    ::cfmakeraw(&t);
    // No parity, one stop bit and no hardware flow control; CLOCAL ignores the modem status lines.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at 0, read() returns at once, and all timing comes from waitFor.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    // Raises DTR and RTS, which some adapters need before they pass data.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIS, &lines) != 0 && !modemLinesUnsupported(errno)) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    ::tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    return {};
}

int TermiosSerialPort::waitFor(short events, std::uint32_t ms) {
    pollfd p{fd_, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, static_cast<int>(ms));
        // An interrupted poll starts again with the full `ms`.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r;
        // A hung-up or broken line is an error even when bytes could still be read.
        if ((p.revents & (POLLERR | POLLNVAL)) || ((p.revents & POLLHUP) && !(p.revents & POLLIN))) {
            errno = EIO;
            return -1;
        }
        return r;
    }
}

SerialOutcome TermiosSerialPort::write(std::string_view bytes) {
    if (fd_ < 0) return failure(EBADF);
    std::size_t done = 0;
    const auto start = std::chrono::steady_clock::now();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // On EAGAIN, EINTR or a zero-byte write, the loop waits for room with what is left of the
        // budget: with writeMs 100 and 30 ms spent, it waits up to 70 ms.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return failure(errno);
        const std::uint32_t spent = elapsedMs(start);
        if (spent >= timeouts_.writeMs) return failure(ETIMEDOUT);
        if (waitFor(POLLOUT, timeouts_.writeMs - spent) < 0) return failure(errno);
    }
    return {};
}

SerialRead TermiosSerialPort::read(std::size_t limit) {
    SerialRead r;
    if (fd_ < 0) {
        r.outcome = failure(EBADF);
        return r;
    }
    // The first byte may take firstByteMs to come; each later byte must follow within gapMs, or
    // the reply counts as complete.
    std::uint32_t wait = timeouts_.firstByteMs;
    while (r.bytes.size() < limit) {
        const int ready = waitFor(POLLIN, wait);
        if (ready == 0) break;  // quiet: the reply (if any) is complete
        if (ready < 0) {
            r.outcome = failure(errno);
            return r;
        }
        // One byte at a time, so that nothing after a reply's '#' is taken.
        char c = 0;
        const ssize_t n = ::read(fd_, &c, 1);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            // A zero-byte read after poll reported input means the line is gone, and it is
            // reported as EIO.
            r.outcome = failure(n == 0 ? EIO : errno);
            return r;
        }
        r.bytes.push_back(c);
        if (c == '#') break;
        wait = timeouts_.gapMs;
    }
    return r;
}

SerialOutcome TermiosSerialPort::drain() {
    if (fd_ < 0) return failure(EBADF);
    char buffer[256];
    const auto start = std::chrono::steady_clock::now();
    // The answers may take a first-byte wait to begin; then they are over once
    // the line has been quiet for a gap (and never later than a second wait).
    std::uint32_t wait = timeouts_.firstByteMs;
    // Capped at twice firstByteMs in total, checked before each wait: with firstByteMs 500, no new
    // wait starts after 1000 ms.
    while (elapsedMs(start) < 2 * timeouts_.firstByteMs) {
        const int ready = waitFor(POLLIN, wait);
        if (ready == 0) return {};
        if (ready < 0) return failure(errno);
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return failure(n == 0 ? EIO : errno);
        wait = timeouts_.gapMs;
    }
    return {};
}

void TermiosSerialPort::discardInput() {
    // Only received, unread bytes are dropped; pending output is kept.
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void TermiosSerialPort::close() {
    // Safe to call repeatedly, because fd_ is reset to -1.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vesperin

#pragma once
// A mount played by the test on a real pseudo-terminal: the program opens the
// slave side as its PC serial port; a thread on the master side keeps every
// byte it receives and answers from a script. Each scripted answer is given
// once, in order, when its trigger has arrived (after the previous trigger).

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vesperin::testing {

class PtyMount {
public:
    PtyMount();
    ~PtyMount();

    const std::string& path() const { return path_; }
    // When `trigger` has arrived, `reply` is written back.
    void answer(std::string trigger, std::string reply);
    // Everything received so far.
    std::string received();
    // Waits (up to two seconds) until at least `bytes` bytes have been received; returns them.
    std::string receivedAtLeast(std::size_t bytes);
    // The mount's side goes away, as a pulled USB adapter does.
    void hangUp();

private:
    void serve();

    int master_ = -1;
    std::string path_;
    std::mutex mutex_;
    std::string received_;
    std::vector<std::pair<std::string, std::string>> script_;
    std::size_t nextAnswer_ = 0;
    std::size_t searchFrom_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

inline PtyMount::PtyMount() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128];
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal");
    path_ = name;
    thread_ = std::thread([this] { serve(); });
}

inline PtyMount::~PtyMount() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
}

inline void PtyMount::answer(std::string trigger, std::string reply) {
    std::lock_guard lock(mutex_);
    script_.emplace_back(std::move(trigger), std::move(reply));
}

inline std::string PtyMount::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

inline std::string PtyMount::receivedAtLeast(std::size_t bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        std::string r = received();
        if (r.size() >= bytes || std::chrono::steady_clock::now() > until) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline void PtyMount::hangUp() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(master_);
    master_ = -1;
}

inline void PtyMount::serve() {
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        char buffer[256];
        const ssize_t n = (p.revents & POLLIN) ? ::read(master_, buffer, sizeof buffer) : -1;
        if (n <= 0) {  // no program on the slave side (yet, or any more)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::string replies;
        {
            std::lock_guard lock(mutex_);
            received_.append(buffer, static_cast<std::size_t>(n));
            while (nextAnswer_ < script_.size()) {
                const auto& [trigger, reply] = script_[nextAnswer_];
                const std::size_t at = received_.find(trigger, searchFrom_);
                if (at == std::string::npos) break;
                replies += reply;
                searchFrom_ = at + trigger.size();
                ++nextAnswer_;
            }
        }
        if (!replies.empty() && ::write(master_, replies.data(), replies.size()) < 0) return;
    }
}

}  // namespace vesperin::testing

#include "core/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <random>
#include <system_error>

namespace vesperin {

namespace {

constexpr std::size_t kRandomChars = kTemporaryNameLength - kTemporaryPrefix.size();
// An unheld empty temporary younger than this may still be about to be locked.
constexpr std::time_t kEmptyGraceSeconds = 10;

bool isStale(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;  // a live writer holds it
    return st.st_size > 0 || std::time(nullptr) - st.st_mtime >= kEmptyGraceSeconds;
}

}  // namespace

bool isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryNameLength || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
        return false;
    for (char c : name.substr(kTemporaryPrefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Every save names its temporary: the kernel's random bytes cost one call,
// where a std::random_device is made afresh each time (it probes the processor,
// which is slow under a hypervisor).
std::string randomTemporaryName() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kLetters = sizeof kAlphabet - 1;
    constexpr unsigned kUnbiasedBelow = 256 / kLetters * kLetters;  // bytes at or above it are skipped
    std::string name(kTemporaryPrefix);
    while (name.size() < kTemporaryNameLength) {
        unsigned char bytes[16];
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            std::random_device random;
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
        }
        for (unsigned char b : bytes)
            if (b < kUnbiasedBelow && name.size() < kTemporaryNameLength) name += kAlphabet[b % kLetters];
    }
    return name;
}

std::string temporaryNameTemplate() { return std::string(kTemporaryPrefix) + std::string(kRandomChars, 'X'); }

int removeStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name)) continue;
        // Opened for writing where possible: some network file systems lock only such files.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::open(it->path().c_str(), O_RDWR | kFlags);
        if (fd < 0) fd = ::open(it->path().c_str(), O_RDONLY | kFlags);
        if (fd < 0) continue;
        if (isStale(fd) && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);  // also lets go of the lock
    }
    return removed;
}

}  // namespace vesperin

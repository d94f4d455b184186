#include "core/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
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

std::string randomTemporaryName() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kRandomChars; ++i) name += kAlphabet[pick(random)];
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

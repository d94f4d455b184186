/*
 * Saves a file through a locked temporary in the target's folder, renamed over the target only
 * after every write, the optional fsync and the close succeeded. open prefers an unnamed O_TMPFILE
 * file and falls back to a mkostemp one. write makes its first failure stick. commit names an
 * unnamed file, renames it, and unlinks the temporary on failure; abandon, also run by the
 * destructor, drops whatever is left.
 */
#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/temporary_files.h"

namespace vesperin {

namespace {

// An unnamed file can be linked only through its /proc entry (linking the
// descriptor itself needs a privilege).
bool canLinkDescriptors() { return ::access("/proc/self/fd", X_OK) == 0; }

constexpr int kLinkAttempts = 8;  // a name already taken is retried with another

}  // namespace

SafeFileWriter::SafeFileWriter(std::filesystem::path target, bool durable, TemporaryKind kind)
    : target_(std::move(target)), durable_(durable), kind_(kind) {
    // A bare file name has an empty parent; "." lets the folder be opened and the temporary's
    // pattern be built in the current directory.
    folder_ = target_.parent_path();
    if (folder_.empty()) folder_ = ".";
}

SafeFileWriter::~SafeFileWriter() { abandon(); }

bool SafeFileWriter::open() {
    ignoreFileSizeSignal();
    // Without /proc an unnamed file could never be linked at commit, so it is not even created.
    if (kind_ == TemporaryKind::UnnamedWhereSupported && canLinkDescriptors() && openUnnamed()) {
        if (durable_) removeStaleTemporaries(folder_);
        return true;
    }
    removeStaleTemporaries(folder_);
    return openNamed();
}

bool SafeFileWriter::openUnnamed() {
    // O_TMPFILE fails where the file system lacks it, and open then falls back to a named file;
    // the fchmod below sets 0644 whatever the umask.
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    ::flock(fd_, LOCK_EX);  // held through the instant the file has a temporary name
    ::fchmod(fd_, 0644);
    unnamed_ = true;
    return true;
}

bool SafeFileWriter::openNamed() {
    std::string pattern = (folder_ / temporaryNameTemplate()).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    ::flock(fd_, LOCK_EX);
    // Set only once the file exists, so abandon and commit unlink just this file.
    temp_ = pattern;
    ::fchmod(fd_, 0644);
    unnamed_ = false;
    return true;
}

void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
}

bool writeAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool SafeFileWriter::write(const void* data, std::size_t n) {
    // failed_ never clears: after one short write, every later write and commit refuses, so a file
    // with a hole is never put in place.
    if (fd_ < 0 || failed_) return false;
    if (!writeAll(fd_, data, n)) failed_ = true;
    return !failed_;
}

bool SafeFileWriter::linkUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // Each EEXIST draws a new random name; after kLinkAttempts clashes commit fails, and the
    // unnamed file vanishes when its descriptor closes.
    for (int attempt = 0; attempt < kLinkAttempts; ++attempt) {
        std::filesystem::path name = folder_ / randomTemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool SafeFileWriter::commit() {
    if (fd_ < 0 || failed_) return false;
    bool ok = !durable_ || ::fsync(fd_) == 0;
    if (ok && unnamed_) ok = linkUnnamed();
    // Closing reports a late write error, but it would let go of the lock: a
    // second descriptor keeps the lock until the temporary has been renamed.
    const int holder = ::dup(fd_);
    // close is evaluated first, so it runs even when ok is already false.
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok && !temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    // Released only after the rename; if dup failed there is nothing to close.
    if (holder >= 0) ::close(holder);
    return ok;
}

void SafeFileWriter::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);  // an unnamed file goes with its descriptor
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool readFilePrefix(const std::filesystem::path& path, std::size_t limit, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(limit);
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace vesperin

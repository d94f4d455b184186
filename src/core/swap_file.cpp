/*
 * Writes by claiming and locking the spare beside the target and writing over its old blocks from
 * the start. The commit then cuts off any leftover tail and exchanges the spare with the target.
 * When no spare can be claimed, every later call goes to the SafeFileWriter fallback instead.
 */
#include "core/swap_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vesperin {

namespace {

// If all four opens land on a file that has since been renamed away, open gives up on the spare.
constexpr int kOpenAttempts = 4;  // the spare swapped away under us is looked for again

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::filesystem::path spareFilePath(const std::filesystem::path& target) {
    // For /data/view.bmp this gives /data/.view.bmp.spare.
    std::string name = ".";
    name += target.filename().string();
    name += ".spare";
    return target.parent_path() / name;
}

SwapFileWriter::SwapFileWriter(std::filesystem::path target)
    : target_(std::move(target)), spare_(spareFilePath(target_)), fallback_(target_, /*durable=*/false) {}

SwapFileWriter::~SwapFileWriter() { abandon(); }

bool SwapFileWriter::open() {
    if (openSpare()) return true;
    usingFallback_ = true;
    return fallback_.open();
}

bool SwapFileWriter::openSpare() {
    ignoreFileSizeSignal();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // No O_TRUNC: the old contents stay so that their blocks are reused, and previousSize_
        // records how much commit may have to cut off.
        fd_ = ::open(spare_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return false;
        ::flock(fd_, LOCK_EX);
        // The lock waits for any other writer. Once it is held, the name must still lead to this
        // same regular file, or another process exchanged it in the meantime.
        struct stat held {
        }, named{};
        if (::fstat(fd_, &held) == 0 && ::stat(spare_.c_str(), &named) == 0 && sameFile(held, named) &&
            S_ISREG(held.st_mode)) {
            previousSize_ = static_cast<std::size_t>(held.st_size);
            written_ = 0;
            return true;
        }
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

bool SwapFileWriter::write(const void* data, std::size_t n) {
    if (usingFallback_) return fallback_.write(data, n);
    if (fd_ < 0 || failed_) return false;
    if (!writeAll(fd_, data, n)) {
        // This flag is sticky: after one short write, every later write and the commit fail.
        failed_ = true;
        return false;
    }
    written_ += n;
    return true;
}

bool SwapFileWriter::commit() {
    if (usingFallback_) return fallback_.commit();
    if (fd_ < 0 || failed_) return false;
    // A shorter image needs the old tail cut off. With 4000 bytes before and 3000 written, the
    // file is truncated to 3000; with 5000 written, ftruncate is skipped.
    bool ok = previousSize_ <= written_ || ::ftruncate(fd_, static_cast<off_t>(written_)) == 0;
    // Closing reports a late write error, but it would let go of the lock: a
    // second descriptor keeps the lock until the names have been swapped.
    const int holder = ::dup(fd_);
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok && ::renameat2(AT_FDCWD, spare_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
        ok = std::rename(spare_.c_str(), target_.c_str()) == 0;  // no target yet, or no swap here
    if (holder >= 0) ::close(holder);
    return ok;
}

void SwapFileWriter::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    fallback_.abandon();
}

}  // namespace vesperin

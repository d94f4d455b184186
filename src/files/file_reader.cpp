/*
 * Reads a file on disk or bytes in memory behind one interface, knowing the length up front. open_
 * is set only when the source is usable, and every call fails while it is unset. A file source
 * works through stdio, a memory source through position_ in bytes_.
 */
#include "files/file_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vesperin {

FileReader::FileReader(const std::filesystem::path& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return;
    struct stat st {};
    // Only a regular file has a length that says what it is.
    if (::fstat(::fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    open_ = true;
    length_ = static_cast<std::uint64_t>(st.st_size);
}

FileReader::FileReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), open_(true), length_(bytes.size()) {}

FileReader::~FileReader() {
    if (file_) std::fclose(file_);
}

bool FileReader::read(void* dst, std::size_t n) {
    if (!open_) return false;
    if (file_) return std::fread(dst, 1, n, file_) == n;
    // Clamps at the end of the bytes: asking 10 with 4 left copies 4, moves to the end and returns
    // false.
    const std::size_t got = std::min(n, bytes_.size() - position_);
    if (got) std::memcpy(dst, bytes_.data() + position_, got);
    position_ += got;
    return got == n;
}

bool FileReader::skip(std::size_t n) {
    if (!open_) return false;
    // fseek past the end of a file still succeeds; the shortfall shows only on the next read.
    if (file_) return std::fseek(file_, static_cast<long>(n), SEEK_CUR) == 0;
    // As on a file, a skip may go past the end; the next read then comes up short.
    position_ += std::min(n, bytes_.size() - position_);
    return true;
}

std::string unreadableBecause(const std::filesystem::path& path) {
    struct stat st {};
    // Checks run in the order of the message given: a missing or forbidden path, a directory,
    // another non-regular file, then an open that fails.
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    return {};
}

bool FileReader::seek(std::uint64_t offset) {
    // An offset equal to the length is allowed: it is the end of the file, where the next read
    // comes up short.
    if (!open_ || offset > length_) return false;
    if (file_) return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
    position_ = static_cast<std::size_t>(offset);
    return true;
}

}  // namespace vesperin

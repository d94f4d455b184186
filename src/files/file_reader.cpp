#include "files/file_reader.h"

#include <sys/stat.h>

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
    length_ = static_cast<std::uint64_t>(st.st_size);
}

FileReader::~FileReader() {
    if (file_) std::fclose(file_);
}

bool FileReader::read(void* dst, std::size_t n) {
    if (!file_) return false;
    return std::fread(dst, 1, n, file_) == n;
}

bool FileReader::skip(std::size_t n) {
    if (!file_) return false;
    return std::fseek(file_, static_cast<long>(n), SEEK_CUR) == 0;
}

}  // namespace vesperin

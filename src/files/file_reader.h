#pragma once
// A reader that knows the file's length and reads exactly what it is asked
// for or reports a short read; callers check lengths before they read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace vesperin {

class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t length() const { return length_; }
    // Reads exactly n bytes; false on a short read (dst then holds what came).
    bool read(void* dst, std::size_t n);
    bool skip(std::size_t n);

private:
    std::FILE* file_ = nullptr;
    std::uint64_t length_ = 0;
};

}  // namespace vesperin

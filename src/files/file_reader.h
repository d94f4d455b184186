#pragma once
// A reader that knows the file's length and reads exactly what it is asked
// for or reports a short read; callers check lengths before they read. It
// reads a file on disk, or a file's bytes already in memory: the loaders take
// either, so that the same code reads both.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace vesperin {

class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path);
    // The bytes stay the caller's and must outlive the reader.
    explicit FileReader(std::span<const std::uint8_t> bytes);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return open_; }
    std::uint64_t length() const { return length_; }
    // Reads exactly n bytes; false on a short read (dst then holds what came).
    bool read(void* dst, std::size_t n);
    bool skip(std::size_t n);
    // Moves to a byte offset from the start; false past the end of the file.
    bool seek(std::uint64_t offset);

private:
    std::FILE* file_ = nullptr;
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;  // in bytes_
    bool open_ = false;
    std::uint64_t length_ = 0;
};

// Why a path cannot be read as a file, in the system's words ("No such file or
// directory", "Permission denied", "Is a directory"); empty when it can be.
std::string unreadableBecause(const std::filesystem::path& path);

}  // namespace vesperin

#pragma once
// Writes a file under a temporary name in the target folder and renames it
// over the old one only when everything was written, so a failed or
// interrupted save never destroys the previous file.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vesperin {

class SafeFileWriter {
public:
    // durable: flush to disk before the rename (the user's own files).
    SafeFileWriter(std::filesystem::path target, bool durable);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool open();                                // false: the file cannot be created
    bool write(const void* data, std::size_t n);  // false: a short write
    bool commit();                              // false: it could not be put in place
    void abandon();                             // drop the temporary file
    const std::filesystem::path& target() const { return target_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    bool durable_;
    int fd_ = -1;
    bool failed_ = false;
};

// Reads at most `limit` bytes of a file; false when it cannot be opened.
bool readFilePrefix(const std::filesystem::path& path, std::size_t limit, std::string& out);

}  // namespace vesperin

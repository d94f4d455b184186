#pragma once
// Writes a file as a temporary in the target folder and renames it over the
// old one only when everything was written, so a failed or interrupted save
// never destroys the previous file.
//
// The temporary is unnamed (O_TMPFILE) where the file system has it: a kill or
// a failed write leaves nothing behind, and the finished file is linked under a
// short temporary name only to be renamed over the target at once. Elsewhere
// it is a named file that a killed program leaves behind; the next save into
// that folder removes such files. Saves of the user's own files (durable) also
// clear the folder of any temporary left between link and rename.
//
// Opening a writer makes the file-size limit signal (SIGXFSZ) ignored when it
// has its default action, so that a file growing past the limit is a failed
// write (EFBIG), not the end of the program.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vesperin {

enum class TemporaryKind {
    UnnamedWhereSupported,
    Named,  // the fallback, also chosen by tests to exercise it
};

class SafeFileWriter {
public:
    // durable: flush to disk before the rename (the user's own files).
    SafeFileWriter(std::filesystem::path target, bool durable,
                   TemporaryKind kind = TemporaryKind::UnnamedWhereSupported);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool open();                                  // false: the file cannot be created
    bool write(const void* data, std::size_t n);  // false: a short write
    bool commit();                                // false: it could not be put in place
    void abandon();                               // drop the temporary file
    const std::filesystem::path& target() const { return target_; }

private:
    bool openUnnamed();
    bool openNamed();
    bool linkUnnamed();  // gives the finished unnamed file its temporary name

    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temp_;  // the temporary's name, once it has one
    bool durable_;
    TemporaryKind kind_;
    bool unnamed_ = false;
    int fd_ = -1;
    bool failed_ = false;
};

// Makes SIGXFSZ ignored when it has its default action (see above); the
// writers call it when they open.
void ignoreFileSizeSignal();

// Writes all n bytes to the descriptor, again after an interrupted call;
// false on an error or a write that makes no progress.
bool writeAll(int fd, const void* data, std::size_t n);

// Reads at most `limit` bytes of a file; false when it cannot be opened.
bool readFilePrefix(const std::filesystem::path& path, std::size_t limit, std::string& out);

}  // namespace vesperin

#pragma once
// Writes a file that is rewritten on every refresh (the display bitmaps) into
// a spare file kept beside it, then swaps the two names in one step
// (renameat2 with RENAME_EXCHANGE): the new file is in place and the previous
// one becomes the next spare.
//
// Like SafeFileWriter, a failed or interrupted write never touches the file
// under the real name. Unlike it, nothing is allocated or freed on the disk
// after the first rewrite: the spare's blocks are written over in place, which
// costs a small part of making a new file and dropping the old one each time.
// Where the swap is not supported the spare is renamed over the target (a plain
// safe replace); where no spare can be made, SafeFileWriter does the work.
//
// The spare is locked (flock) from opening until the swap, and a writer that
// finds, once it holds the lock, that its file is no longer the spare (another
// process swapped it in meanwhile) opens the new spare instead.

#include <cstddef>
#include <filesystem>

#include "core/safe_file.h"

namespace vesperin {

// The spare's name: ".<file name>.spare" in the target's folder.
std::filesystem::path spareFilePath(const std::filesystem::path& target);

class SwapFileWriter {
public:
    explicit SwapFileWriter(std::filesystem::path target);
    ~SwapFileWriter();
    SwapFileWriter(const SwapFileWriter&) = delete;
    SwapFileWriter& operator=(const SwapFileWriter&) = delete;

    bool open();                                  // false: neither the spare nor a temporary can be made
    bool write(const void* data, std::size_t n);  // false: a short write
    bool commit();                                // false: it could not be put in place
    void abandon();                               // the target stays as it was

private:
    bool openSpare();

    std::filesystem::path target_;
    std::filesystem::path spare_;
    SafeFileWriter fallback_;
    bool usingFallback_ = false;
    int fd_ = -1;
    std::size_t written_ = 0;
    std::size_t previousSize_ = 0;
    bool failed_ = false;
};

}  // namespace vesperin

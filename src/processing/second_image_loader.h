#pragma once
// Reads the second image of Subtract Dark Frame and Apply Flat Field into the
// filter scratch buffer. The file is read by `load image file`; the current
// image keeps its name, flags, history and text fields, and the second image
// must be binned exactly when the current image is.

#include <filesystem>

#include "core/core_workspace.h"
#include "files/files_state.h"

namespace vesperin {

enum class SecondImageResult {
    Loaded,
    NotKvFile,     // message 16: a length that is no second image (also 16-bit colour raw files)
    ReadFailed,    // the reader showed its message (11, 13 or 14)
    BinnedDark,    // message 56: the second image is binned, the image is not
    UnbinnedDark,  // message 61: the second image is not binned, the image is
};

SecondImageResult loadSecondImage(CoreWorkspace& ws, FilesState& files, const std::filesystem::path& path);

}  // namespace vesperin

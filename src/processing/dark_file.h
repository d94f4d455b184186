#pragma once
// The exposure driver's dark frame: a camera raw file read once into a buffer
// of its own and subtracted from every new frame.

#include <string>

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr std::size_t kDarkFileBytes = 872330;  // 10-byte header, 580 rows of 1,504 bytes
inline constexpr const char* kDarkFileCaption = "Rook_R7C";

enum class DarkFileResult {
    Ok = 0,
    CannotOpen = 11,     // "Failed to Open Darkframe KV File"
    NotKvFile = 12,      // "Sorry, chosen Darkframe is not a KV File"
    BinnedDark = 13,     // "Darkframe is binned, image is not"
    UnbinnedDark = 14,   // "Darkframe is not binned, image is binned"
};

const char* darkFileMessage(DarkFileResult result);

// `SubtractDarkFile`: reads the file into `dark` unless `alreadyLoaded`
// (which it then sets), and subtracts it from the raw frame, clipping at 0.
// A failure shows its box and leaves the image as it was.
DarkFileResult subtractDarkFile(CoreWorkspace& ws, bool& alreadyLoaded, const std::string& fileName, Plane16& dark);

}  // namespace vesperin

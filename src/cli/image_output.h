#pragma once
// How every command of the tool writes its image: the writer chosen by --to,
// or by the file's extension (.fit/.fits FITS in the format the image came
// in, .tif/.tiff 8-bit TIFF, .bmp the display bitmap (24-bit for a colour
// image), anything else the camera's raw file).

#include <optional>
#include <ostream>
#include <string>

#include "workspace/workspace.h"
#include "files/files_state.h"

namespace vesperin::cli {

// 0 written, 1 a write failed (the system's message was shown), 2 an unknown --to format.
int writeImageForCli(Workspace& ws, FitsFields& fits, const std::string& out, const std::optional<std::string>& to,
                     std::ostream& err);

inline constexpr const char* kOutputFormats = "raw|flat|fits|fits-unsigned|tiff|tiff16|bmp";

}  // namespace vesperin::cli

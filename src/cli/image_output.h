#pragma once
// How every command of the tool writes its image. Without --to the output's
// extension chooses the writer: .fit/.fits/.fts the system's FITS in the
// format the image came in, .tif/.tiff 8-bit TIFF, .bmp the display bitmap
// (24-bit for a colour image), any other name the camera's raw file. With
// --to the format is chosen by name, and an extension that names another
// kind of file is refused (exit 2): the name and the contents always agree.

#include <optional>
#include <ostream>
#include <string>

#include "files/files_state.h"
#include "workspace/workspace.h"

namespace vesperin::cli {

// 0 written, 1 a write failed (the system's message was shown), 2 an unknown
// --to format or an extension that names another format.
int writeImageForCli(Workspace& ws, FitsFields& fits, const std::string& out, const std::optional<std::string>& to,
                     std::ostream& err);

// Empty when `out` may be written as `to` (or by its extension when there is
// no --to); else the refusal, naming the file and both formats.
std::string outputFormatProblem(const std::string& out, const std::optional<std::string>& to);

inline constexpr const char* kOutputFormats = "raw|flat|fits|fits-unsigned|fits-standard|fits-float|tiff|tiff16|bmp";

}  // namespace vesperin::cli

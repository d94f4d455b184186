/*
 * Helpers shared by the image-file commands. One loads a file into the workspace's raw frame
 * buffer and, when that fails, prints one line naming the file and the cause. Another is a strict
 * whole-number parser for option values.
 */
#include <cerrno>
#include <cstdlib>

#include "cli/files_cli.h"
#include "files/file_reader.h"
#include "files/raw_file.h"

namespace vesperin::cli {

bool loadImageForCli(CliContext& ctx, FilesState& files, const std::string& path) {
    Workspace& ws = ctx.workspace();
    const LoadOutcome outcome = loadImageFile(ws, files, path, ws.images.rawFrameBuffer);
    // Only LoadStatus::Image counts as loaded; a hot pixel map or any other status is a failure
    // here.
    if (outcome.status == LoadStatus::Image) return true;
    reportLoadFailure(ctx, path, outcome);
    return false;
}

void reportLoadFailure(CliContext& ctx, const std::string& path, const LoadOutcome& outcome) {
    // Beside the system's own message: the file and the cause.
    std::string cause = unreadableBecause(path);
    // A non-empty answer from unreadableBecause is used as it is; only when that answer is empty
    // does the load status choose the cause.
    if (cause.empty()) {
        switch (outcome.status) {
            case LoadStatus::HotPixelMap:
                cause = "a hot pixel map, not an image";
                break;
            case LoadStatus::Refused:
                return;  // its message names the file and the cause already
            case LoadStatus::FitsNotOurs:
                cause = "a FITS file of this system's length whose fixed cards differ";
                break;
            case LoadStatus::FitsReadFailed:
            case LoadStatus::ReadFailed:
                cause = "truncated while it was read";
                break;
            default:
                // Every status not named above ends here, and the message quotes the file's size
                // in bytes.
                cause = "not an image (" + std::to_string(std::filesystem::file_size(path)) +
                        " bytes: none of the camera's file lengths, and no FITS, TIFF or PNG image)";
        }
    }
    ctx.err() << "vesperin-cli: " << path << ": " << cause << "\n";
}

std::optional<long> parseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // errno is cleared first so that an ERANGE from strtol on an out-of-range value can be seen.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Trailing text is refused: "12" gives 12, while "12x" and "5e3" give nothing. strtol still
    // skips leading whitespace and accepts a sign.
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace vesperin::cli

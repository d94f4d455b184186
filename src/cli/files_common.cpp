#include <cerrno>
#include <cstdlib>

#include "cli/files_cli.h"
#include "files/raw_file.h"

namespace vesperin::cli {

bool loadImageForCli(CliContext& ctx, FilesState& files, const std::string& path) {
    Workspace& ws = ctx.workspace();
    const LoadOutcome outcome = loadImageFile(ws, files, path, ws.images.rawFrameBuffer);
    if (outcome.status == LoadStatus::Image) return true;
    if (outcome.status == LoadStatus::HotPixelMap)
        ctx.err() << "vesperin-cli: " << path << " is a hot pixel map, not an image\n";
    return false;
}

std::optional<long> parseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace vesperin::cli

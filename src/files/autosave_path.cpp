/*
 * Builds an autosave path from the settings' directory: a drive path goes through the platform's
 * path map, and a host folder is joined with the native separator.
 */
#include "files/autosave_path.h"

#include "core/paths.h"

namespace vesperin {

std::filesystem::path autosaveFile(const CoreWorkspace& ws, const std::string& name) {
    const std::string& dir = ws.settings.autosaveDirectory;
    if (isDrivePath(dir)) return ws.platform.paths.map(dir + "\\" + name);
    return std::filesystem::path(dir) / name;
}

std::string autosaveFileText(const CoreWorkspace& ws, const std::string& name) {
    return ws.settings.autosaveDirectory + "\\" + name;
}

}  // namespace vesperin

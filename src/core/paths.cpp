/*
 * Finds the data root from the environment and maps the system's drive paths onto it, matching
 * each name against the disk without regard to case.
 */
#include "core/paths.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace vesperin {

namespace fs = std::filesystem;

fs::path dataRootFromEnvironment() {
    // An empty variable counts as unset, so the next source is tried. With none of the three set,
    // the root falls back to /tmp/vesperin.
    if (const char* root = std::getenv("VESPERIN_ROOT"); root && *root) return fs::path(root);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "vesperin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "vesperin";
    return fs::path("/tmp") / "vesperin";
}

// A letter followed by a colon, as in "c:" or "D:\images"; nothing after the colon is checked.
bool isDrivePath(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

static bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

fs::path resolveCaseInsensitive(const fs::path& dir, const std::string& name) {
    fs::path exact = dir / name;
    std::error_code ec;
    // An exact match skips the directory scan. Errors go into ec, so an unreadable folder simply
    // ends the scan and the exact path is returned.
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalNoCase(entry, name)) return it->path();
    }
    return exact;
}

fs::path RootPaths::map(std::string_view systemPath) const {
    // The drive letter itself is not used here: every drive path lands under root_. A caller that
    // must refuse other letters asks driveExists first, as setAutosaveDirectory does.
    if (!isDrivePath(systemPath)) return fs::path(std::string(systemPath));
    // ".." is taken apart from the disk, as on the original system, where it
    // stops at the drive's root: "c:\..\x" is "c:\x". So no drive path, from
    // a settings file or anywhere, leads out of the data root.
    std::vector<std::string> parts;
    std::string_view rest = systemPath.substr(2);
    std::size_t pos = 0;
    // Looping while pos <= size also takes the last part after the final separator. Example:
    // "c:\Auto\..\.\x\Y.ini" leaves parts {x, Y.ini}, each then matched case-insensitively under
    // root_.
    while (pos <= rest.size()) {
        std::size_t next = rest.find_first_of("\\/", pos);
        if (next == std::string_view::npos) next = rest.size();
        std::string part(rest.substr(pos, next - pos));
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = next + 1;
    }
    fs::path result = root_;
    for (const std::string& part : parts) result = resolveCaseInsensitive(result, part);
    return result;
}

bool RootPaths::driveExists(char letter) const {
    return std::tolower(static_cast<unsigned char>(letter)) == 'c';
}

}  // namespace vesperin

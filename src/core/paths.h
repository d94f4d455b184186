#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace vesperin {

// The data root from the environment: $VESPERIN_ROOT, else
// $XDG_DATA_HOME/vesperin, else ~/.local/share/vesperin.
std::filesystem::path dataRootFromEnvironment();

// Drive paths map under one data root. Drive c: is the root itself; no other
// drive exists. Names are matched without regard to case, as the original
// file system did: an existing file or folder of any case is the one meant,
// and a new one is created with the case the program writes.
class RootPaths : public Paths {
public:
    explicit RootPaths(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path dataRoot() const override { return root_; }
    std::filesystem::path map(std::string_view systemPath) const override;
    bool driveExists(char letter) const override;

private:
    std::filesystem::path root_;
};

bool isDrivePath(std::string_view path);

// Looks up `name` in `dir` ignoring case; returns dir/name when nothing matches.
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& dir, const std::string& name);

}  // namespace vesperin

#pragma once
// The temporary files of safe saving: their names, and the removal of those
// that a killed program left behind.
//
// A writer holds an exclusive lock (flock) on its temporary file from the
// moment it exists until it is renamed into place or removed, so a temporary
// that nobody holds belongs to no live writer.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vesperin {

// Temporary names are this prefix and six letters or digits: short and of one
// length, so that a target name of any allowed length can be saved.
inline constexpr std::string_view kTemporaryPrefix = ".vesperin-";
inline constexpr std::size_t kTemporaryNameLength = kTemporaryPrefix.size() + 6;

bool isTemporaryName(std::string_view name);
// A fresh temporary name (not yet checked against the folder).
std::string randomTemporaryName();
// The template mkstemp() turns into a temporary name.
std::string temporaryNameTemplate();

// Removes the temporaries in `folder` that no writer holds. An empty one may be
// a writer's file in the instant between its creation and its lock, so it is
// removed only once it is a while old. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace vesperin

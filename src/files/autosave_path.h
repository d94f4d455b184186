#pragma once
#include <filesystem>
#include <string>

#include "core/core_workspace.h"

namespace vesperin {

// A file in the autosave directory: "<dir>\<name>" for a drive path, mapped
// under the data root; a host folder (an absolute POSIX path) is used as it is.
std::filesystem::path autosaveFile(const CoreWorkspace& ws, const std::string& name);
// The same as the system shows it: "<dir>\<name>".
std::string autosaveFileText(const CoreWorkspace& ws, const std::string& name);

}  // namespace vesperin

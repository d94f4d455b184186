#pragma once
// The image-file commands of vesperin-cli: info, convert and hotpixels.

#include <optional>
#include <string>

#include "cli/cli_context.h"
#include "files/files_state.h"
#include "files/raw_file.h"

namespace vesperin::cli {

int runInfo(const Args& args);
int runConvert(const Args& args);
int runHotPixels(const Args& args);

// Loads an image file into the raw frame buffer; false after the failure was reported.
bool loadImageForCli(CliContext& ctx, FilesState& files, const std::string& path);
// After the system's own message: "vesperin-cli: FILE: cause" (no such file,
// permission denied, is a directory, truncated, not an image) on standard error.
void reportLoadFailure(CliContext& ctx, const std::string& path, const LoadOutcome& outcome);
// A whole decimal number, or nothing.
std::optional<long> parseWholeNumber(const std::string& text);

}  // namespace vesperin::cli

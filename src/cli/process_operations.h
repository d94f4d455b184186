#pragma once
// The operations of `vesperin-cli process`: each a name, its arguments and
// what it runs on the image, as the menu commands run them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/processing_cli.h"
#include "guiding/guide_star_state.h"
#include "processing/merge.h"
#include "processing/smoothing.h"
#include "workspace/workspace.h"

namespace vesperin::cli {

struct ProcessRun {
    CliContext& ctx;
    Workspace& ws;
    FilesState files;
    ConsoleProgress progress;
    VerticalSmoothingState vertical;
    MergeState merge;
    GuideStarState stars;
};

enum class OpStatus { Done, Refused, BadArguments };

using OpArgs = std::vector<std::string>;

struct Operation {
    const char* name;
    int arguments;  // the required ones
    const char* usage;
    std::function<OpStatus(ProcessRun&, const OpArgs&)> run;
    int optionalArguments = 0;  // up to this many more words that are not an operation's name
};

// A whole number within lo..hi.
std::optional<long> wholeInRange(const std::string& s, long lo, long hi);

// The operations on the colour planes and their display.
const std::vector<Operation>& colourOperations();

}  // namespace vesperin::cli

#pragma once
// vesperin-cli train and guide.
#include "cli/cli_context.h"

namespace vesperin::cli {

int runTrain(const Args& args);
int runGuide(const Args& args);

}  // namespace vesperin::cli

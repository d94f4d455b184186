#pragma once
// The processing commands of vesperin-cli: process, centroid and stack.

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_context.h"
#include "cli/image_output.h"
#include "files/files_state.h"
#include "processing/progress.h"

namespace vesperin::cli {

int runProcess(const Args& args);
int runCentroid(const Args& args);
int runStack(const Args& args);

// Writes the current image to `out` as `convert` does: the format from --to,
// else from the extension (FITS keeps the format it was loaded in).

// What the display refresh leaves for the next operation: the display buffer
// and the display black level.
void refreshForCli(Workspace& ws);

// A progress bar on standard error while a long pass runs (only on a terminal).
class ConsoleProgress : public Progress {
public:
    explicit ConsoleProgress(std::ostream& out);
    void begin(const std::string& title) override;
    void step(int done, int total) override;
    void end() override;

private:
    std::ostream& out_;
    bool terminal_;
    std::string title_;
};

}  // namespace vesperin::cli

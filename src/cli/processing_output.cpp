#include <algorithm>
#include <unistd.h>

#include "cli/processing_cli.h"
#include "core/background_level.h"
#include "core/display_stretch.h"

namespace vesperin::cli {

void refreshForCli(Workspace& ws) {
    reduceToDisplay(ws);
    ws.display.displayBlackLevel = backgroundLevel(ws);
}

ConsoleProgress::ConsoleProgress(std::ostream& out) : out_(out), terminal_(::isatty(STDERR_FILENO) != 0) {}

void ConsoleProgress::begin(const std::string& title) { title_ = title; }

void ConsoleProgress::step(int done, int total) {
    if (!terminal_ || total <= 0) return;
    out_ << '\r' << title_ << ' ' << std::min(100, 100 * done / total) << '%' << std::flush;
}

void ConsoleProgress::end() {
    if (terminal_) out_ << '\r' << title_ << " 100%\n" << std::flush;
}

}  // namespace vesperin::cli

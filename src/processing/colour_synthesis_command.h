#pragma once
// "Synthesize Colour Image" as the menu command and the exposure driver run
// it: the refusal of a colour image, the options read from the settings file,
// the dialog (skipped under automatic colour), the settings written back, then
// the synthesis. The display refresh that ends it is the caller's.

#include <functional>

#include "core/core_workspace.h"
#include "processing/colour_synthesis.h"
#include "processing/progress.h"

namespace vesperin {

// What the command keeps between runs: the daylight option lives in memory only.
struct ColourSynthesisSession {
    bool daylightImage = false;
};

// Shows the options for the user to change; false when the user cancels.
using ColourOptionsDialog = std::function<bool(ColourSynthesisOptions&)>;

enum class SynthesisCommandResult { Done, AlreadyColour, Cancelled };

// With no dialog (automatic colour) the stored options are used as they are.
SynthesisCommandResult synthesizeColour(CoreWorkspace& ws, ColourSynthesisSession& session,
                                        const ColourOptionsDialog& dialog, Progress& progress);

// "Apply Anti-Alias Filter": refuses a grey image with its message.
AntiAliasResult antiAliasCommand(CoreWorkspace& ws, Progress& progress);

}  // namespace vesperin

#pragma once
// Has the image changed since it was last loaded, saved or taken? The image's
// content is kept as a fingerprint at those moments and compared when the
// question comes: every command that changes the image counts without having
// to say so, and undoing back to the saved image counts as unchanged.
//
// The Save changes prompt's rules: when to ask, what, and what each answer
// lets the caller do.

#include <cstdint>
#include <string>

#include "core/core_workspace.h"
#include "files/files_state.h"

namespace vesperin {

// The pixels of the image at its size, its colour planes when it is colour,
// its size and its flags.
std::uint64_t imageFingerprint(const CoreWorkspace& ws);
void markImageSaved(const CoreWorkspace& ws, FilesState& files);
bool imageChangedSinceSaved(const CoreWorkspace& ws, const FilesState& files);

enum class SaveChangesAnswer { Save, Discard, Cancel };

// "Save changes to m31.fit?"
std::string saveChangesQuestion(const CoreWorkspace& ws);

enum class NextStep {
    Proceed,      // nothing to lose, or the user discards it
    SaveThenAsk,  // save; go on only if the image is unchanged afterwards
    Stay,         // the user cancelled
};
NextStep nextStepFor(SaveChangesAnswer answer);

}  // namespace vesperin

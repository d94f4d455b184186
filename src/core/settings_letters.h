#pragma once
// The letters that stand for the settings' choices in the settings file (and
// for an exposure unit on the command line). Code outside the file's boundary
// works with the enums; a letter that names no choice gives no value, and the
// caller decides what that means for its field.

#include <optional>

#include "core/exposure_time.h"
#include "core/guide_direction.h"
#include "core/settings_choices.h"

namespace vesperin {

char letterOf(DriveMethod method);               // 'n', 'l', 'b'
char letterOf(GuidingMode mode);                 // 'T', 'A'
char letterOf(WindowBackground background);      // 'l', 'g', 'r'
char letterOf(ExposureUnit unit);                // 'q', 'h', 't', 's', 'm'
char directionLetter(GuideDirection direction);  // 'n', 's', 'e', 'w'
char aoMountLetter(GuideDirection direction);    // 'N', 'S', 'T', 'W': the AO unit's mount letters

std::optional<DriveMethod> driveMethodFromLetter(char letter);
std::optional<GuidingMode> guidingModeFromLetter(char letter);
std::optional<WindowBackground> windowBackgroundFromLetter(char letter);
std::optional<ExposureUnit> exposureUnitFromLetter(char letter);
std::optional<GuideDirection> directionFromLetter(char letter);
std::optional<GuideDirection> directionFromAoMountLetter(char letter);

}  // namespace vesperin

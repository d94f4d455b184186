#pragma once
// Colour synthesis: the colour camera's frame is a grey image in which
// neighbouring pixels saw different colour filters. The calculation decodes
// that mosaic into the three colour planes and a luminance image, repairs
// rows and saturated pixels, and then runs the enhancement chain the user chose.
// The dialog, the settings file and the display refresh are the caller's.

#include "core/core_workspace.h"
#include "core/instruction_set.h"
#include "core/settings_record.h"
#include "processing/progress.h"

namespace vesperin {

enum class ColourStretch { None, Weak, Strong, User };

// What one synthesis does, passed in so that a command-line run never leaves
// its choices in the settings record.
struct ColourSynthesisOptions {
    bool daylightImage = false;  // held in memory only, off at start
    bool lightPollutionCorrection = false;
    bool colourSmoothing = false;
    bool irFilterUsed = false;
    bool colourWeight = true;  // the stored flag that no dialog changes
    ColourStretch stretch = ColourStretch::None;
    int userPower = 4;  // 2..29
    bool removeBackground = false;
    bool highPassLowPower = false;
    bool unsharpMask = false;
    int unsharpDiameter = 3;  // 2..6
    int unsharpPower = 1;     // 1..6
    bool antiAlias = false;
    // The mosaic phases at the first pixel: the "Pixel Offset" and "Line
    // Offset" camera corrections of the program defaults.
    bool pixelOffset = true;
    bool lineOffset = false;
};

// The options as the settings record holds them (the daylight flag is not
// stored there), with the mosaic phases of the camera corrections.
ColourSynthesisOptions colourSynthesisOptions(const SettingsRecord& settings, bool daylightImage);
// Writes the options back into the record (all but the daylight flag, the
// colour-weight flag and the mosaic phases, which other dialogs own).
void storeColourSynthesisOptions(SettingsRecord& settings, const ColourSynthesisOptions& options);

inline constexpr const char* kColourCalculationTitle = "COLOUR CALCULATION IN PROGRESS";
inline constexpr const char* kAntiAliasTitle = "ANTI-ALIAS PROGRESS";

enum class SynthesisResult { Done, AlreadyColour };

// The calculation, post-processing, light pollution correction, luminance
// copy and the enhancement chain, without dialog and without display refresh.
// Refuses an image that is already colour (the caller shows the message).
SynthesisResult synthesizeColourImage(CoreWorkspace& ws, const ColourSynthesisOptions& options, Progress& progress);

// The colour calculation of rows 0..578 and its post-processing alone: the
// colour planes and the luminance (filter scratch buffer) from the mosaic in
// the raw frame, which stays as it is. No flag changes.
void colourCalculationAndRepair(CoreWorkspace& ws, const ColourSynthesisOptions& options, Progress& progress);

enum class AntiAliasResult { Done, NotColour };

// The three passes over the colour planes; no display refresh. On the widest
// vectors the processor has, or on those of one set (for the tests: every set
// gives the same planes).
AntiAliasResult antiAlias(CoreWorkspace& ws, Progress& progress);
AntiAliasResult antiAlias(CoreWorkspace& ws, Progress& progress, InstructionSet set);

}  // namespace vesperin

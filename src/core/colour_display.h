#pragma once
// The shown image of a colour image: the colour display buffer (blue, green,
// red bytes, bottom row first) built from the display bytes and the three
// colour planes, in the normal colour view or one of the single-channel views
// that the Pixel Value dialog picks.

#include <array>
#include <cstdint>
#include <functional>

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr const char* kBuildingColourTitle = "BUILDING COLOUR IMAGE";
inline constexpr int kColourDisplayPasses = 10;
inline constexpr int kColourDisplayPassRows = 58;
inline constexpr std::size_t kColourDisplayRowBytes = 3 * kFullWidth;

enum class ColourDisplayChannel { Normal, Red, Green, Blue, Luminance };

// The Pixel Value dialog's letters 'N', 'R', 'G', 'B', 'L'; any other letter shows the normal view.
ColourDisplayChannel colourDisplayChannel(char mode);

// What one build shows: passed in, so that a save or a command-line run
// builds exactly what it asks for.
struct ColourDisplayOptions {
    ColourDisplayChannel channel = ColourDisplayChannel::Normal;
    bool autoContrast = false;
    int blackLevel = 0;  // the display black level, used with auto contrast
    int saturation = 3;  // the colour saturation factor S, 1..9
};

// The options the window shows now: its display mode, auto contrast, black
// level and the saturation of the settings.
ColourDisplayOptions colourDisplayOptions(const CoreWorkspace& ws);

// Told the title before the passes, then each pass (10 down to 1) as it starts.
using ColourPassHook = std::function<void(const char* title, int pass)>;

// The image rows a pass fills: 580 - 58p to 580 - 58p + 57.
inline int firstRowOfPass(int pass) { return kFullHeight - kColourDisplayPassRows * pass; }

// One pass of the build over its 58 rows. The display buffer must hold the
// display bytes of the full frame.
void buildColourDisplayPass(CoreWorkspace& ws, const ColourDisplayOptions& options, int pass);
// The ten passes, 10 down to 1.
void buildColourDisplay(CoreWorkspace& ws, const ColourDisplayOptions& options, const ColourPassHook& hook = {});

// The refresh's colour steps: the display bytes reduced from the raw frame;
// with auto contrast the display black level becomes the colour background
// level; then the build with the window's options.
void refreshColourDisplay(CoreWorkspace& ws, const ColourPassHook& hook = {});

// The auto-contrast level of each display byte for a black level:
// trunc(v^0.3 x 255^0.7), v the byte above the black level (0 at or below it).
std::array<int, 256> autoContrastLevels(int blackLevel);

// The single-channel views divide by 256 when any of two sample stretches of
// the three planes (pixels 75,205..75,954 and 150,405..151,154) exceeds 256.
int singleChannelDivisor(const CoreWorkspace& ws);

}  // namespace vesperin

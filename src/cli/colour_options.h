#pragma once
// The options of a colour synthesis as the command line names them: "none" or
// a comma-separated list (light-pollution, smoothing, ir-filter, daylight,
// weak, strong, user:K, remove-background, high-pass, unsharp:D:P, anti-alias).

#include <optional>
#include <string>

#include "processing/colour_synthesis.h"

namespace vesperin::cli {

// Options not named are off; `base` gives what no word names (the colour
// weights and mosaic phases of the settings). Nothing when a word is unknown,
// a number is out of its range, or a stretch is named twice.
std::optional<ColourSynthesisOptions> parseSynthesisOptions(const std::string& text, ColourSynthesisOptions base);

inline constexpr const char* kSynthesisOptionsHelp =
    "none, or a comma-separated list of light-pollution, smoothing, ir-filter, daylight, weak, strong, user:K "
    "(2..29), remove-background, high-pass, unsharp:D:P (2..6, 1..6), anti-alias";

}  // namespace vesperin::cli

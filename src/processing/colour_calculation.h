#pragma once
// The colour calculation: every pixel of the mosaic frame becomes a red, blue
// and green value from its 3 x 5 neighbourhood (rows two apart see the same
// filter colours), and a luminance from itself and its left neighbour.

#include "core/core_workspace.h"
#include "processing/progress.h"

namespace vesperin {

// The three colour weights (numerators are always 300); the four choices of
// IR filter and daylight come down to three sets.
enum class ColourWeightSet { Night, InfraredDaylight, Daylight };

struct ColourWeights {
    int red, blue, green;
};

// Daylight: the daylight image option or the stored colour-weight flag.
ColourWeightSet colourWeightSet(bool irFilterUsed, bool daylight);
ColourWeights colourWeights(ColourWeightSet set);

// Phases at the first computed pixel of row 0. The column phase flips with
// every computed pixel, the row phase after every odd row.
struct MosaicPhase {
    int column = 1;
    int row = 0;
};

// Rows 0..578 of the colour planes and of the luminance (in the filter
// scratch buffer) from the raw frame; row 579 is not calculated. With
// `binned frame` the odd rows keep their pixels 1..750 as they were.
// Runs on AVX2 vectors where the processor has them.
void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress);

// As above, on the baseline SSE2 vectors when `wide` is false (for tests:
// both give the same planes). True only where the processor has AVX2.
bool colourCalculationWideAvailable();
void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress, bool wide);

}  // namespace vesperin

#pragma once
// The colour calculation: every pixel of the mosaic frame becomes a red, blue
// and green value from its 3 x 5 neighbourhood (rows two apart see the same
// filter colours), and a luminance from itself and its left neighbour.

#include "core/core_workspace.h"
#include "core/instruction_set.h"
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
// Runs on the widest vectors the processor has.
void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress);
// As above on the vectors of one instruction set (the baseline's where the
// processor lacks it), for the tests: every set gives the same planes.
void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress,
                       InstructionSet set);

}  // namespace vesperin

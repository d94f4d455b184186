#pragma once
// Interlaced field matching: in High Res(Interlaced) the odd lines come from
// a second exposure, which seeing and transparency make brighter or fainter
// than the first. The ratio of each odd pixel to the mean of the even pixels
// above and below it is measured over the frame, binned by brightness, fitted
// with a straight line, and the odd lines are divided by the fitted ratio.

#include <cstdint>

#include "core/image_model.h"

namespace vesperin {

struct FieldRatioFit {
    bool fitted = false;  // no usable samples, or all in one bin: the frame is left as it is
    int bias = 0;         // the pedestal taken off before comparing
    double slope = 0;     // ratio per bin of 257 levels
    double intercept = 0;
};

// The pedestal: 8/10 of the mean of line 0's pixels (columns 1 to 751) below 4000.
int fieldBias(const Plane16& frame);

// Samples lines 6 to 570 (the even line above and below each odd one, both
// well exposed and alike), averages the ratios in 256 brightness bins and fits
// a line through bins 1 to 255.
FieldRatioFit fitFieldRatio(const Plane16& frame);

// Divides each odd pixel of lines 3 to 575 that is darker than the mean of its
// neighbours by the fitted ratio at its brightness, where that ratio is below 1
// (the second field came out fainter). The coefficients are used as fitted:
// cut to whole numbers they would be 0 or 1 for any real field difference and
// change nothing.
void correctOddLines(Plane16& frame, const FieldRatioFit& fit);

// Both steps; the fit that was applied.
FieldRatioFit matchInterlacedFields(Plane16& frame);

}  // namespace vesperin

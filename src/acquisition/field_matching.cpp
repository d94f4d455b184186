#include "acquisition/field_matching.h"

#include <algorithm>
#include <array>

namespace vesperin {

namespace {

constexpr int kBins = 256;
// 256 bins of 257 levels span the 16-bit range exactly: 65535 / 257 = 255, the last bin.
constexpr int kBinWidth = 257;
// A fitted ratio this small is no field difference but a misfit: such pixels
// are left alone rather than blown up. Only pixels darker than their
// neighbours are corrected, so a ratio of 1 or more (which would darken them
// further) leaves them alone too.
constexpr double kSmallestDivisor = 0.25;
constexpr double kLargestDivisor = 1.0;

// Frames are stored row-major, kFullWidth pixels per line.
int at(const Plane16& frame, int x, int line) {
    return frame[static_cast<std::size_t>(x) + static_cast<std::size_t>(kFullWidth) * static_cast<std::size_t>(line)];
}

}  // namespace

int fieldBias(const Plane16& frame) {
    long sum = 0;
    int count = 0;
    for (int x = 1; x < kFullWidth; ++x) {
        const int v = at(frame, x, 0);
        if (v < 4000) {
            sum += v;
            ++count;
        }
    }
    if (count == 0) return 0;
    // Column 0 is skipped and only pixels below 4000 count. The integer mean is then scaled by
    // 8/10, so a mean of 1000 gives a bias of 800. A line with no such pixels gives 0.
    return static_cast<int>(sum / count) * 8 / 10;
}

FieldRatioFit fitFieldRatio(const Plane16& frame) {
    FieldRatioFit fit;
    fit.bias = fieldBias(frame);
    std::array<double, kBins> sums{};
    std::array<int, kBins> counts{};
    for (int k = 3; k <= 285; ++k) {
        for (int x = 10; x <= 740; ++x) {
            const double e = at(frame, x, 2 * k) - fit.bias;
            const double o = at(frame, x, 2 * k + 1) - fit.bias;
            const double f = at(frame, x, 2 * k + 2) - fit.bias;
            // Both neighbours must be well exposed after the bias, and within a factor of 1.5 of
            // each other, so edges and stars do not skew the ratio.
            if (e <= 2000 || e >= 60000 || f <= 2000 || f >= 60000) continue;
            const double alike = e / f;
            if (alike <= 0.75 || alike >= 1.5) continue;
            const double mean = (e + f) * 0.5;
            const double ratio = mean == 0 ? 1.0 : o / mean;
            // Samples are binned by the odd pixel's brightness; o = 5140 falls in bin 20. A
            // negative odd value after the bias is dropped.
            const int bin = static_cast<int>(o) / kBinWidth;
            if (bin < 0 || bin >= kBins) continue;
            sums[static_cast<std::size_t>(bin)] += ratio;
            ++counts[static_cast<std::size_t>(bin)];
        }
    }
    double binSum = 0, ratioSum = 0;
    int n = 0;
    // Bin 0 is left out of the fit. Each used bin's sum becomes its mean ratio, and every used bin
    // weighs the same in the line whatever its count.
    for (int b = 1; b < kBins; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (counts[i] == 0) continue;
        sums[i] /= counts[i];
        binSum += b;
        ratioSum += sums[i];
        ++n;
    }
    if (n == 0) return fit;
    const double meanBin = binSum / n, meanRatio = ratioSum / n;
    double cross = 0, spread = 0;
    for (int b = 1; b < kBins; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (counts[i] == 0) continue;
        cross += (b - meanBin) * (sums[i] - meanRatio);
        spread += (b - meanBin) * (b - meanBin);
    }
    // A zero spread means all samples fell in one bin, so no slope can be fitted.
    if (spread == 0) return fit;
    fit.slope = cross / spread;
    fit.intercept = meanRatio - fit.slope * meanBin;
    fit.fitted = true;
    return fit;
}

void correctOddLines(Plane16& frame, const FieldRatioFit& fit) {
    if (!fit.fitted) return;
    for (int k = 1; k <= 287; ++k) {
        const int line = 2 * k + 1;
        for (int x = 1; x < kFullWidth; ++x) {
            const double e = std::max(0, at(frame, x, line - 1) - fit.bias);
            const double o = std::max(0, at(frame, x, line) - fit.bias);
            const double f = std::max(0, at(frame, x, line + 1) - fit.bias);
            // The second test holds only when o is below the mean of e and f.
            if (e + f <= 0 || 1.0 - 2.0 * o / (e + f) <= 0) continue;  // only pixels darker than their neighbours
            // The divisor is taken at the odd pixel's bin. For example, intercept 0.9 and slope 0
            // turn o = 900 into 1000, and the bias is then added back.
            const double divisor = fit.intercept + fit.slope * static_cast<int>(o / kBinWidth);
            if (divisor < kSmallestDivisor || divisor >= kLargestDivisor) continue;
            // The result is clamped to the 16-bit range before it is stored.
            const double v = std::clamp(o / divisor + fit.bias, 0.0, 65535.0);
            frame[static_cast<std::size_t>(x) + static_cast<std::size_t>(kFullWidth) * static_cast<std::size_t>(line)] =
                static_cast<std::uint16_t>(v);
        }
    }
}

FieldRatioFit matchInterlacedFields(Plane16& frame) {
    const FieldRatioFit fit = fitFieldRatio(frame);
    correctOddLines(frame, fit);
    return fit;
}

}  // namespace vesperin

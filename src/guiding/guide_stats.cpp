#include "guiding/guide_stats.h"

#include <algorithm>
#include <cmath>

namespace vesperin {

void GuideStats::clear() { *this = GuideStats(); }

void GuideStats::add(const GuideErrorSample& sample) {
    history_.push_back(sample);
    if (history_.size() > kGraphSamples) history_.pop_front();
    sumRa2_ += sample.ra * sample.ra;
    sumDec2_ += sample.dec * sample.dec;
    ++count_;
    peak_ = std::max(peak_, std::hypot(sample.ra, sample.dec));
}

namespace {
RmsFigures figures(double ra2, double dec2, int n) {
    RmsFigures f;
    f.passes = n;
    if (n == 0) return f;
    f.ra = std::sqrt(ra2 / n);
    f.dec = std::sqrt(dec2 / n);
    f.total = std::hypot(f.ra, f.dec);
    return f;
}
}  // namespace

RmsFigures GuideStats::recent() const {
    double ra2 = 0, dec2 = 0;
    int n = 0;
    for (auto it = history_.rbegin(); it != history_.rend() && n < kRecentPasses; ++it, ++n) {
        ra2 += it->ra * it->ra;
        dec2 += it->dec * it->dec;
    }
    return figures(ra2, dec2, n);
}

RmsFigures GuideStats::whole() const { return figures(sumRa2_, sumDec2_, count_); }

}  // namespace vesperin

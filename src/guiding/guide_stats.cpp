#include "guiding/guide_stats.h"

#include <algorithm>
#include <cmath>

namespace vesperin {

static_assert(GuideStats::kGraphSamples > kRecentPasses, "the pass leaving the recent window is still in the history");

namespace {

RmsFigures figures(double sumRa2, double sumDec2, int passes) {
    RmsFigures f;
    f.passes = passes;
    if (passes == 0) return f;
    // A running sum that loses its passes one by one can end a rounding below zero.
    f.ra = std::sqrt(std::max(0.0, sumRa2) / passes);
    f.dec = std::sqrt(std::max(0.0, sumDec2) / passes);
    f.total = std::hypot(f.ra, f.dec);
    return f;
}

}  // namespace

void GuideStats::clear() { *this = GuideStats{}; }

void GuideStats::add(const GuideErrorSample& sample) {
    const double ra2 = sample.ra * sample.ra, dec2 = sample.dec * sample.dec;
    sumRa2_ += ra2;
    sumDec2_ += dec2;
    recentRa2_ += ra2;
    recentDec2_ += dec2;
    ++count_;
    peak_ = std::max(peak_, std::sqrt(ra2 + dec2));
    history_.push_back(sample);
    if (count_ > kRecentPasses) {
        const GuideErrorSample& leaving = history_[history_.size() - 1 - kRecentPasses];
        recentRa2_ -= leaving.ra * leaving.ra;
        recentDec2_ -= leaving.dec * leaving.dec;
    }
    if (history_.size() > kGraphSamples) history_.pop_front();
    // Each time the window has turned over, its sums start afresh from its
    // passes: what a huge error long gone left in them by rounding goes with
    // it. Fifty additions every fifty passes keep a pass's cost constant.
    if (count_ % kRecentPasses == 0) {
        recentRa2_ = recentDec2_ = 0;
        for (auto it = history_.end() - kRecentPasses; it != history_.end(); ++it) {
            recentRa2_ += it->ra * it->ra;
            recentDec2_ += it->dec * it->dec;
        }
    }
}

RmsFigures GuideStats::recent() const { return figures(recentRa2_, recentDec2_, std::min(count_, kRecentPasses)); }

RmsFigures GuideStats::whole() const { return figures(sumRa2_, sumDec2_, count_); }

}  // namespace vesperin

#pragma once
// How well a guiding run holds its star: the root mean square of the error
// on each axis and in total, over the last 50 passes and over the whole run,
// and the largest total error, all in pixels. The error is measured from the
// reference, not from its own mean: a star held off its place counts. RA and
// Dec are the error as the mount sees it (turned onto the trained axes when a
// training gave them), x and y as the sensor sees it; the graph of the
// displays draws x and y.
#include <cstdint>
#include <deque>

namespace vesperin {

inline constexpr int kRecentPasses = 50;

struct GuideErrorSample {
    double timeS = 0;          // seconds since the run began
    double x = 0, y = 0;       // reference minus measured on the sensor, pixels
    double ra = 0, dec = 0;    // the same on the mount's axes, pixels
};

struct RmsFigures {
    double ra = 0, dec = 0, total = 0;  // total = sqrt(ra² + dec²)
    int passes = 0;
};

class GuideStats {
public:
    void clear();
    void add(const GuideErrorSample& sample);
    RmsFigures recent() const;  // the last kRecentPasses passes
    RmsFigures whole() const;   // every pass since clear()
    double peak() const { return peak_; }  // the largest sqrt(ra² + dec²) seen
    // The samples the graph draws, oldest first (the last kGraphSamples).
    const std::deque<GuideErrorSample>& history() const { return history_; }
    static constexpr std::size_t kGraphSamples = 600;

private:
    std::deque<GuideErrorSample> history_;
    double sumRa2_ = 0, sumDec2_ = 0;
    // The same over the last kRecentPasses: a pass leaves as the next comes,
    // so that a pass costs the same however long the run.
    double recentRa2_ = 0, recentDec2_ = 0;
    int count_ = 0;
    double peak_ = 0;
};

}  // namespace vesperin

#pragma once
// The focuser as the camera sees it: how far from best focus it stands, as the
// blur it adds to a star (pixels of FWHM, added to the seeing in quadrature),
// at any moment. The hand controller's focus buttons set it moving.

#include <cmath>
#include <cstdint>

namespace vesperin::sim {

class FocuserModel {
public:
    explicit FocuserModel(double offset = 0) : offset_(offset) {}

    // The signed distance from best focus at time t (ms), pixels of blur.
    double offset(std::int64_t t) const { return offset_ + rate_ * static_cast<double>(t - since_) / 1000.0; }
    double blur(std::int64_t t) const { return std::abs(offset(t)); }
    // From time t on it moves at this rate (pixels per second; 0 stops it).
    void setRate(double pixelsPerSecond, std::int64_t t) {
        offset_ = offset(t);
        since_ = t;
        rate_ = pixelsPerSecond;
    }

private:
    double offset_ = 0;
    double rate_ = 0;
    std::int64_t since_ = 0;
};

}  // namespace vesperin::sim

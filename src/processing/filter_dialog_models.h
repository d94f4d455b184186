#pragma once
// The rules of the Unsharp Mask and Median Filter dialogs, and of the label dialog.

#include <string>

#include "processing/label.h"
#include "processing/median.h"
#include "processing/scroll_action.h"
#include "processing/unsharp.h"

namespace vesperin {

// Unsharp Mask Filter (resource 1): radius and power 1..7, from 3 and 1; the
// edits are never read back.
class UnsharpModel {
public:
    int radius() const { return radius_; }
    int power() const { return power_; }
    void scrollRadius(ScrollAction a) { step(radius_, a); }
    void scrollPower(ScrollAction a) { step(power_, a); }

    static constexpr const char* kHelpCaption = "DIDAVIZUR_URO";
    static constexpr const char* kHelpText = "Use controls to vary the radius from 1 to 7, and the power from 1 to 7.";

private:
    static void step(int& v, ScrollAction a) {
        if (a.kind == ScrollKind::LineLeft && v > 1) --v;
        if (a.kind == ScrollKind::LineRight && v < 7) ++v;
    }
    int radius_ = kUnsharpDefaultRadius;
    int power_ = kUnsharpDefaultPower;
};

// Median Filter (resource 4): radius 1..3 from 1, power in tenths 1..10 from 6.
class MedianModel {
public:
    int radius() const { return radius_; }
    int powerTenths() const { return tenths_; }
    std::string powerText() const;  // "%1.1f" of power / 10
    void scrollRadius(ScrollAction a) {
        if (a.kind == ScrollKind::LineLeft && radius_ > 1) --radius_;
        if (a.kind == ScrollKind::LineRight && radius_ < 3) ++radius_;
    }
    void scrollPower(ScrollAction a) {
        if (a.kind == ScrollKind::LineLeft && tenths_ > 1) --tenths_;
        if (a.kind == ScrollKind::LineRight && tenths_ < 10) ++tenths_;
    }

    static constexpr const char* kHelpCaption = "HUEFORM5 - Median Filter";
    static constexpr const char* kHelpText = "Use controls to vary the radius from 1 to 3, and the power from 0.1 to 1.";

private:
    int radius_ = kMedianDefaultRadius;
    int tenths_ = kMedianDefaultPowerTenths;
};

// Label Current Image (resource 8).
class LabelModel {
public:
    // The FITS date and time strings of the current image, and the auto date
    // option as the last label left it (the FITS date option starts off each time).
    LabelModel(std::string fitsDate, std::string fitsTime, bool autoDate = false);
    bool autoDate() const { return request_.autoDate; }
    bool useFitsDate() const { return request_.useFitsDate; }
    void toggleAutoDate();
    // False when there is no FITS date to use: "Sorry, FITs date not set" is then shown.
    bool toggleUseFitsDate();
    const LabelRequest& request(const std::string& text);

    static constexpr const char* kNoFitsDateText = "Sorry, FITs date not set";

private:
    LabelRequest request_;
};

}  // namespace vesperin

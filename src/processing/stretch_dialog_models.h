#pragma once
// The rules of the contrast dialogs: Normal Stretch, Power Law Stretch,
// Non-Linear Stretch and Stretch Display (Max Palette Stretch).

#include <string>

#include "core/display_state.h"
#include "processing/scroll_action.h"

namespace vesperin {

// Normal Stretch (resource 3): black 0..255 and white 1..300, black < white always.
class NormalStretchModel {
public:
    int black() const { return black_; }
    int white() const { return white_; }
    void scrollWhite(ScrollAction a);
    void scrollBlack(ScrollAction a);
    // The markers under the histogram: x = level + 8 (white shown at most at 255).
    int blackMarkerX() const { return black_ + 8; }
    int whiteMarkerX() const { return (white_ < 255 ? white_ : 255) + 8; }
    bool applies() const { return black_ < white_; }

    static constexpr const char* kHelpCaption = "HUEFORM5 - Normal Stretch";
    static constexpr const char* kHelpText =
        "Use controls to vary intensity from 0 to 255, where the lowest value will be shown as black and the highest "
        "by white. You can darken the whole image by increasing the white value to 300";

private:
    int black_ = 0;
    int white_ = 255;
};

// Power Law Stretch (resource 2): the exponent in tenths, 0.1..3.0, from 1.0.
class PowerLawModel {
public:
    int tenths() const { return tenths_; }
    double exponent() const { return tenths_ / 10.0; }
    std::string text() const;  // "%1.1f"
    int thumb() const { return tenths_; }
    void scroll(ScrollAction a);
    bool applies() const { return tenths_ != 10; }

    static constexpr const char* kHelpCaption = "HUEFORM5 - Power Law Stretch";
    static constexpr const char* kHelpText =
        "Use controls to vary power from 0.1 to 3.0, where powers greater than 1 will increase contrast, and powers "
        "less than 1 will reduce contrast.";

private:
    int tenths_ = 10;
};

// Non-Linear Stretch (resource 12): power 2..50 by the scroll bar, 1..50 typed; from 25.
class NonLinearModel {
public:
    int power() const { return power_; }
    void scroll(ScrollAction a);
    // "OK" with the edit's text: true when accepted; otherwise the power is 25 again.
    bool accept(const std::string& typed);

    static constexpr const char* kHelpCaption = "HUEFORM5 - NonLiniar Filter";
    static constexpr const char* kHelpText = "Use controls to vary the Power from 2 to 50";

private:
    int power_ = 25;
};

// Stretch Display (resource 21): the display stretch strength and switch.
class MaxPaletteModel {
public:
    explicit MaxPaletteModel(DisplayState& display) : display_(display) {}
    int shownStrength() const { return static_cast<int>(display_.displayStretchStrength); }
    bool active() const { return display_.displayStretch; }
    void scroll(ScrollAction a);

private:
    DisplayState& display_;
};

}  // namespace vesperin

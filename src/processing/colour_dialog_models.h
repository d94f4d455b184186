#pragma once
// The rules of the "Colour Starting Balance" and "CHROMATIC ADJUSTMENT" dialogs.

#include "processing/chromatism.h"
#include "processing/colour_balance.h"
#include "processing/scroll_action.h"

namespace vesperin {

// The dialog's columns.
enum class BalanceChannel { Red, Green, Blue };

inline constexpr ColourPlane planeOf(BalanceChannel c) {
    return c == BalanceChannel::Red ? kRed : c == BalanceChannel::Green ? kGreen : kBlue;
}

struct ValueRange {
    int minimum, maximum;
};

// What the scroll bars can show; the values themselves can go further by
// steps (a minimum down to -10, a maximum up to 300).
inline constexpr ValueRange kStartBarRange{-10, 100};
inline constexpr ValueRange kLevelBarRange{1, 255};
inline constexpr ValueRange kSaturationBarRange{kSaturationMin, kSaturationMax};

// Colour Starting Balance (resource 10). All nine values start at their
// defaults each time; the saturation factor starts at the settings record's.
// Start: line 1, page 10, within -10..100. Minimum and maximum: line 1, page
// 10, a minimum within -10..255 and below its maximum, a maximum within 1..300
// and above its minimum; a step that would cross stops next to the other
// value. The thumb of a bar sets the value at its position, within the same
// limits. Saturation: one step either way for a line or a page, within 1..9.
class BalanceDialogModel {
public:
    explicit BalanceDialogModel(int saturation);

    const ChannelBalance& channel(BalanceChannel c) const;
    int saturation() const { return saturation_; }
    // What "Apply" hands to the balance, with saturation().
    const ColourBalanceParameters& parameters() const { return parameters_; }

    void scrollStart(BalanceChannel c, ScrollAction a);
    void scrollMinimum(BalanceChannel c, ScrollAction a);
    void scrollMaximum(BalanceChannel c, ScrollAction a);
    void scrollSaturation(ScrollAction a);

    // The thumbs show the values clamped to their bars' ranges.
    int startThumb(BalanceChannel c) const;
    int minimumThumb(BalanceChannel c) const;
    int maximumThumb(BalanceChannel c) const;
    int saturationThumb() const { return saturation_; }

    // The histogram bins (0..127) under a channel's minimum and maximum: a
    // level of the 8-bit scale is 256 wide, half a bin.
    int minimumBin(BalanceChannel c) const;
    int maximumBin(BalanceChannel c) const;

    static constexpr const char* kHelpCaption = "HUEFORM5 - Balance Colours";
    static constexpr const char* kHelpText =
        "Use controls to vary the starting value for each colour. You may increase the intensity of a colour by "
        "making the starting value negative.\n\nThe overall colour saturation of the image can be changed by varying "
        "the colour saturation field. A value of 2 is recommended for most images. ";

private:
    ChannelBalance& edit(BalanceChannel c);
    ColourBalanceParameters parameters_;
    int saturation_;
};

// The four scroll bars of CHROMATIC ADJUSTMENT.
enum class ChromaticBar { RedHorizontal, BlueHorizontal, RedVertical, BlueVertical };

// CHROMATIC ADJUSTMENT (resource 15): four shifts from 0, within -3..3. On a
// horizontal bar right adds one, on a vertical bar up adds one, the other way
// takes one off; a page step moves one as a line does, and the thumb sets the
// shift where it stands (a vertical bar's top is its positive end).
class ChromaticModel {
public:
    const ChromaticShifts& shifts() const { return shifts_; }
    int value(ChromaticBar bar) const;
    void scroll(ChromaticBar bar, ScrollAction a);
    // The thumb's position on a bar ranging -3..3 from left or top.
    int thumb(ChromaticBar bar) const;

    static constexpr const char* kHelpCaption = "HUEFORM5 - Adjust Chromatism";
    static constexpr const char* kHelpText =
        "If you see chromatic fringes in your image you can attempt to remove them by adjusting the red and blue "
        "data sets relative to the green.\n\nTry changing just one pixel at a time.";

private:
    int& edit(ChromaticBar bar);
    ChromaticShifts shifts_;
};

}  // namespace vesperin

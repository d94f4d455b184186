/*
 * Holds the values the two colour dialogs edit and turns each scroll bar action into a new value
 * within the ranges that the balance and chromatism code expect. Channel and bar enums are mapped
 * to fields through pointers to members, so the read and edit accessors of each model reach the
 * same stored field. The balance bars share the stepped helper; the chromatic bars move by one on
 * their own.
 */
#include "processing/colour_dialog_models.h"

#include <algorithm>

namespace vesperin {

namespace {

// These value ranges match the start bar but are wider than the level bar's 1..255. As a result,
// only line and page steps can reach a minimum of -10 or a maximum of 300.
constexpr ValueRange kStartRange{-10, 100};
constexpr ValueRange kMinimumRange{-10, 255};
constexpr ValueRange kMaximumRange{1, 300};

// Where a line, page or thumb action takes `value`, before any limits.
int stepped(int value, ScrollAction a, ValueRange bar, int line, int page) {
    // Line and page results are left unclamped for the caller's limits. A thumb position is
    // clamped to its bar first, and an Other action returns value unchanged.
    switch (a.kind) {
        case ScrollKind::LineLeft:
            return value - line;
        case ScrollKind::LineRight:
            return value + line;
        case ScrollKind::PageLeft:
            return value - page;
        case ScrollKind::PageRight:
            return value + page;
        case ScrollKind::Thumb:
            return std::clamp(a.position, bar.minimum, bar.maximum);
        case ScrollKind::Other:
            break;
    }
    return value;
}

}  // namespace

BalanceDialogModel::BalanceDialogModel(int saturation)
    : saturation_(std::clamp(saturation, kSaturationMin, kSaturationMax)) {}

namespace {
ChannelBalance ColourBalanceParameters::*member(BalanceChannel c) {
    switch (c) {
        case BalanceChannel::Red:
            return &ColourBalanceParameters::red;
        case BalanceChannel::Green:
            return &ColourBalanceParameters::green;
        case BalanceChannel::Blue:
            break;
    }
    return &ColourBalanceParameters::blue;
}
}  // namespace

const ChannelBalance& BalanceDialogModel::channel(BalanceChannel c) const { return parameters_.*member(c); }
ChannelBalance& BalanceDialogModel::edit(BalanceChannel c) { return parameters_.*member(c); }

void BalanceDialogModel::scrollStart(BalanceChannel c, ScrollAction a) {
    int& start = edit(c).start;
    start = std::clamp(stepped(start, a, kStartBarRange, 1, 10), kStartRange.minimum, kStartRange.maximum);
}

void BalanceDialogModel::scrollMinimum(BalanceChannel c, ScrollAction a) {
    ChannelBalance& b = edit(c);
    const int wanted = stepped(b.minimum, a, kLevelBarRange, 1, 10);
    // The upper limit stays one below the maximum. Since the maximum is at least 1, that limit is
    // at least 0, above -10, as std::clamp requires. Example: maximum 100, minimum 95, a page
    // right wants 105 and stops at 99.
    b.minimum = std::clamp(wanted, kMinimumRange.minimum, std::min(kMinimumRange.maximum, b.maximum - 1));
}

void BalanceDialogModel::scrollMaximum(BalanceChannel c, ScrollAction a) {
    ChannelBalance& b = edit(c);
    const int wanted = stepped(b.maximum, a, kLevelBarRange, 1, 10);
    // Here the lower limit is at most 256, below 300. Example: minimum -10, maximum 5, a page left
    // wants -5 and stops at 1.
    b.maximum = std::clamp(wanted, std::max(kMaximumRange.minimum, b.minimum + 1), kMaximumRange.maximum);
}

void BalanceDialogModel::scrollSaturation(ScrollAction a) {
    saturation_ = std::clamp(stepped(saturation_, a, kSaturationBarRange, 1, 1), kSaturationMin, kSaturationMax);
}

// A start outside the bar shows its thumb at the nearer end of the bar.
int BalanceDialogModel::startThumb(BalanceChannel c) const {
    return std::clamp(channel(c).start, kStartBarRange.minimum, kStartBarRange.maximum);
}
int BalanceDialogModel::minimumThumb(BalanceChannel c) const {
    // A minimum of -10 shows its thumb at 1, and a maximum of 300 shows at 255.
    return std::clamp(channel(c).minimum, kLevelBarRange.minimum, kLevelBarRange.maximum);
}
int BalanceDialogModel::maximumThumb(BalanceChannel c) const {
    return std::clamp(channel(c).maximum, kLevelBarRange.minimum, kLevelBarRange.maximum);
}

// Halving truncates towards zero, so a minimum of -10 gives -5, clamped to 0. A maximum of 300
// gives 150, clamped to 127, which is also the bin for 255.
int BalanceDialogModel::minimumBin(BalanceChannel c) const { return std::clamp(channel(c).minimum / 2, 0, 127); }
int BalanceDialogModel::maximumBin(BalanceChannel c) const { return std::clamp(channel(c).maximum / 2, 0, 127); }

namespace {
int ChromaticShifts::*member(ChromaticBar bar) {
    switch (bar) {
        case ChromaticBar::RedHorizontal:
            return &ChromaticShifts::redHorizontal;
        case ChromaticBar::BlueHorizontal:
            return &ChromaticShifts::blueHorizontal;
        case ChromaticBar::RedVertical:
            return &ChromaticShifts::redVertical;
        case ChromaticBar::BlueVertical:
            break;
    }
    return &ChromaticShifts::blueVertical;
}
bool isVertical(ChromaticBar bar) { return bar == ChromaticBar::RedVertical || bar == ChromaticBar::BlueVertical; }
}  // namespace

int& ChromaticModel::edit(ChromaticBar bar) { return shifts_.*member(bar); }
int ChromaticModel::value(ChromaticBar bar) const { return shifts_.*member(bar); }

void ChromaticModel::scroll(ChromaticBar bar, ScrollAction a) {
    int& v = edit(bar);
    // A vertical bar's up arrow is its "left" (towards its minimum), and up adds one.
    const int sign = isVertical(bar) ? -1 : 1;
    switch (a.kind) {
        case ScrollKind::LineLeft:
        case ScrollKind::PageLeft:
            v -= sign;
            break;
        case ScrollKind::LineRight:
        case ScrollKind::PageRight:
            v += sign;
            break;
        case ScrollKind::Thumb:
            // On a vertical bar the position is negated: a thumb at -2, near the top, sets a shift
            // of 2.
            v = sign * a.position;
            break;
        case ScrollKind::Other:
            break;
    }
    v = std::clamp(v, -kChromaticShiftLimit, kChromaticShiftLimit);
}

// Negating again for vertical bars makes thumb() return the position that scroll's Thumb case was
// given.
int ChromaticModel::thumb(ChromaticBar bar) const { return isVertical(bar) ? -value(bar) : value(bar); }

}  // namespace vesperin

/*
 * Value rules of the contrast dialogs, kept apart from any widget: each scroll handler takes a
 * ScrollAction and moves its value only when the step stays in range. The normal stretch checks
 * every move of either level against the other, so black stays below white, and the max palette
 * model writes straight into the shared DisplayState.
 */
#include "processing/stretch_dialog_models.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vesperin {

void NormalStretchModel::scrollWhite(ScrollAction a) {
    switch (a.kind) {
        case ScrollKind::LineLeft:
            // Black 254 with white 255 blocks the step, since white may not reach black.
            if (white_ > 0 && black_ + 1 < white_) --white_;
            break;
        case ScrollKind::LineRight:
            if (white_ < 300) ++white_;
            break;
        case ScrollKind::PageLeft:
            if (white_ > 9 && black_ + 10 < white_) white_ -= 10;
            break;
        case ScrollKind::PageRight:
            // Below 291 so that ten more ends at 300 at most.
            if (white_ < 291) white_ += 10;
            break;
        case ScrollKind::Thumb:
            // For the thumb only the order against black is checked.
            if (a.position > black_) white_ = a.position;
            break;
        case ScrollKind::Other: break;
    }
}

void NormalStretchModel::scrollBlack(ScrollAction a) {
    switch (a.kind) {
        case ScrollKind::LineLeft:
            if (black_ > 0) --black_;
            break;
        case ScrollKind::LineRight:
            // Black 253 with white 255 may become 254 but no further.
            if (black_ < 255 && white_ - 1 > black_) ++black_;
            break;
        case ScrollKind::PageLeft:
            if (black_ > 9) black_ -= 10;
            break;
        case ScrollKind::PageRight:
            if (black_ < 246 && white_ - 10 > black_) black_ += 10;
            break;
        case ScrollKind::Thumb:
            if (a.position < white_) black_ = a.position;
            break;
        case ScrollKind::Other: break;
    }
}

std::string PowerLawModel::text() const {
    char s[16];
    std::snprintf(s, sizeof s, "%1.1f", exponent());
    return s;
}

void PowerLawModel::scroll(ScrollAction a) {
    // Held in tenths, so that 1.0 is exactly 1.0 again after any steps; the
    // range 0.1..3.0 is what stepping a real number by 0.1 from 1.0 reaches.
    if (a.kind == ScrollKind::LineLeft && tenths_ > 1) --tenths_;
    // Page and thumb actions leave the exponent as it is.
    if (a.kind == ScrollKind::LineRight && tenths_ < 30) ++tenths_;
}

// Page steps move by one like line steps; the thumb position is taken as it comes.
void NonLinearModel::scroll(ScrollAction a) {
    switch (a.kind) {
        case ScrollKind::LineLeft:
        case ScrollKind::PageLeft:
            if (power_ > 2) --power_;
            break;
        case ScrollKind::LineRight:
        case ScrollKind::PageRight:
            if (power_ < 50) ++power_;
            break;
        case ScrollKind::Thumb: power_ = a.position; break;
        case ScrollKind::Other: break;
    }
}

// strtoul skips leading blanks and stops at the first non-digit, so "12abc" gives 12. A leading
// '-' is refused because strtoul would negate it into a huge value, and errno catches overflow.
// "0" or "51" fails the range and resets the power to 25.
bool NonLinearModel::accept(const std::string& typed) {
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(typed.c_str(), &end, 10);
    if (!typed.empty() && typed[0] != '-' && end != typed.c_str() && errno == 0 && v >= 1 && v <= 50) {
        power_ = static_cast<int>(v);
        return true;
    }
    power_ = 25;
    return false;
}

// Page actions jump straight to the ends, 2 and 50.
void MaxPaletteModel::scroll(ScrollAction a) {
    double& s = display_.displayStretchStrength;
    switch (a.kind) {
        case ScrollKind::LineLeft:
            if (s > 2.0) s -= 1.0;
            break;
        case ScrollKind::LineRight:
            if (s < 50.0) s += 1.0;
            break;
        case ScrollKind::PageLeft: s = 2.0; break;
        case ScrollKind::PageRight: s = 50.0; break;
        case ScrollKind::Thumb: s = a.position; break;
        case ScrollKind::Other: break;
    }
}

}  // namespace vesperin

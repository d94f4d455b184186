/*
 * Holds the dialog's state in its own copy of ColourSynthesisOptions. Check-box ids reach the bool
 * fields through flag(), which both checked() and toggle() use. Radio ids set or test the single
 * stretch field. create() parses the three edit texts back into the numbers. The caption tables
 * are static arrays built once and returned by reference.
 */
#include "processing/colour_synthesis_dialog_model.h"

#include <charconv>
#include <optional>

namespace vesperin {

namespace {

// Accepts a plain decimal integer within lo..hi, with spaces (not tabs) around it. For 2..29, "
// 12 " gives 12, while "12a", "+5", "1 2" or an empty edit give nothing.
std::optional<int> inRange(const std::string& text, int lo, int hi) {
    // The edit's own text: leading and trailing blanks are forgiven, nothing else.
    const auto first = text.find_first_not_of(' ');
    // An empty or all-blank text stops here, so find_last_not_of below always finds a character.
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    int value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [p, ec] = std::from_chars(begin, end, value);
    // Trailing characters, a number too big for int, or a value outside the limits are all
    // refused.
    if (ec != std::errc() || p != end || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace

const std::array<ColourDialogCheck, 8>& ColourSynthesisDialogModel::checks() {
    using namespace colour_dialog;
    static constexpr std::array<ColourDialogCheck, 8> kChecks{{
        {kDaylight, "Daylight Image?"},
        {kLightPollution, "Light Pollution Correction"},
        {kSmoothing, "Colour Smoothing Filter"},
        {kAntiAlias, "Apply Anti-Alias"},
        {kIrFilter, "IR Filter Used?"},
        {kRemoveBackground, "Remove Background"},
        {kHighPassLowPower, "High Pass Low Power"},
        {kUnsharpMask, "Unsharp Mask"},
    }};
    return kChecks;
}

const std::array<ColourDialogCheck, 4>& ColourSynthesisDialogModel::stretchButtons() {
    using namespace colour_dialog;
    static constexpr std::array<ColourDialogCheck, 4> kButtons{{
        {kNoStretch, "No Auto Stretch"},
        {kWeakStretch, "Apply Weak Stretch"},
        {kStrongStretch, "Apply Strong Stretch"},
        {kUserStretch, "Auto Stretch - User"},
    }};
    return kButtons;
}

// Only the eight check-box ids have a field; radio, edit and unknown ids give nullptr, which
// toggle() and checked() treat as no option.
bool* ColourSynthesisDialogModel::flag(int id) {
    using namespace colour_dialog;
    switch (id) {
        case kDaylight: return &options_.daylightImage;
        case kLightPollution: return &options_.lightPollutionCorrection;
        case kSmoothing: return &options_.colourSmoothing;
        case kAntiAlias: return &options_.antiAlias;
        case kIrFilter: return &options_.irFilterUsed;
        case kRemoveBackground: return &options_.removeBackground;
        case kHighPassLowPower: return &options_.highPassLowPower;
        case kUnsharpMask: return &options_.unsharpMask;
        default: return nullptr;
    }
}

// The four radio ids test the one stretch field, so exactly one of them reads as checked.
bool ColourSynthesisDialogModel::checked(int id) const {
    using namespace colour_dialog;
    switch (id) {
        case kNoStretch: return options_.stretch == ColourStretch::None;
        case kWeakStretch: return options_.stretch == ColourStretch::Weak;
        case kStrongStretch: return options_.stretch == ColourStretch::Strong;
        case kUserStretch: return options_.stretch == ColourStretch::User;
        default: {
            const bool* f = const_cast<ColourSynthesisDialogModel*>(this)->flag(id);
            return f && *f;
        }
    }
}

void ColourSynthesisDialogModel::toggle(int id) {
    if (bool* f = flag(id)) *f = !*f;
}

// Ids other than the four radio buttons leave the stretch as it was.
void ColourSynthesisDialogModel::chooseStretch(int id) {
    using namespace colour_dialog;
    switch (id) {
        case kNoStretch: options_.stretch = ColourStretch::None; break;
        case kWeakStretch: options_.stretch = ColourStretch::Weak; break;
        case kStrongStretch: options_.stretch = ColourStretch::Strong; break;
        case kUserStretch: options_.stretch = ColourStretch::User; break;
        default: break;
    }
}

// Ids other than the three edits give an empty string.
std::string ColourSynthesisDialogModel::editText(int id) const {
    using namespace colour_dialog;
    switch (id) {
        case kUserPower: return std::to_string(options_.userPower);
        case kUnsharpDiameter: return std::to_string(options_.unsharpDiameter);
        case kUnsharpPower: return std::to_string(options_.unsharpPower);
        default: return {};
    }
}

bool ColourSynthesisDialogModel::create(const std::string& userPower, const std::string& diameter,
                                        const std::string& power) {
    // Each edit is judged on its own. User power "30", diameter "4" and power "2" store 4 and 2,
    // keep the old user power, and return false.
    const auto k = inRange(userPower, 2, 29);
    const auto d = inRange(diameter, 2, 6);
    const auto p = inRange(power, 1, 6);
    if (k) options_.userPower = *k;
    if (d) options_.unsharpDiameter = *d;
    if (p) options_.unsharpPower = *p;
    return k && d && p;
}

}  // namespace vesperin

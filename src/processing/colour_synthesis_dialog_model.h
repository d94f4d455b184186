#pragma once
// The rules of the SYNTHESIZE COLOUR IMAGE dialog: each check box toggles its
// option at once, the radio buttons choose the stretch, and "Create Image"
// reads back the three number edits.

#include <array>
#include <string>

#include "processing/colour_synthesis.h"

namespace vesperin {

namespace colour_dialog {
inline constexpr int kDaylight = 118;
inline constexpr int kLightPollution = 103;
inline constexpr int kSmoothing = 116;
inline constexpr int kAntiAlias = 906;
inline constexpr int kIrFilter = 109;
inline constexpr int kNoStretch = 107;
inline constexpr int kWeakStretch = 105;
inline constexpr int kStrongStretch = 106;
inline constexpr int kUserStretch = 108;
inline constexpr int kUserPower = 110;
inline constexpr int kRemoveBackground = 904;
inline constexpr int kHighPassLowPower = 111;
inline constexpr int kUnsharpMask = 919;
inline constexpr int kUnsharpDiameter = 113;
inline constexpr int kUnsharpPower = 114;
inline constexpr int kCreateImage = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 9;
}  // namespace colour_dialog

struct ColourDialogCheck {
    int id;
    const char* caption;
};

class ColourSynthesisDialogModel {
public:
    explicit ColourSynthesisDialogModel(const ColourSynthesisOptions& options) : options_(options) {}

    const ColourSynthesisOptions& options() const { return options_; }

    // The check boxes in the order the dialog shows them.
    static const std::array<ColourDialogCheck, 8>& checks();
    // The radio buttons, none, weak, strong, user.
    static const std::array<ColourDialogCheck, 4>& stretchButtons();
    bool checked(int id) const;
    void toggle(int id);
    void chooseStretch(int id);

    // The three edits as the dialog writes them: the stored values.
    std::string editText(int id) const;

    // "Create Image": each edit whose value is in range is stored, even when
    // another is refused; true when all three were accepted (the dialog closes),
    // false when it beeps and stays open. Either way the edits show editText().
    bool create(const std::string& userPower, const std::string& diameter, const std::string& power);

    static constexpr const char* kTitle = "SYNTHESIZE COLOUR IMAGE";
    static constexpr const char* kNote =
        "Nb: You can only convert to colour if the values of all three selection boxes are valid";
    static constexpr const char* kHelpCaption = "ZAVUZOZUD - Synthesize Colour";
    static constexpr const char* kHelpText =
        "Select Light Pollution correction for most astro shots\n\nIf you want instantaneous colour images select "
        "the anti-alias and one of the stretch values. You can also select a high pass or Unsharp mask filter.\n\nFor "
        "more control apply all image processing later.";

private:
    bool* flag(int id);
    ColourSynthesisOptions options_;
};

}  // namespace vesperin

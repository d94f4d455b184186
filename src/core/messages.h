#pragma once
// The numbered messages: every error, warning and notice of the program's own
// logic is shown through showMessage, which ties a number to its fixed text.

#include <string>
#include <string_view>

#include "core/platform.h"

namespace vesperin {

// Every message number, named once; the catalogue and the callers use the names.
namespace msg {
inline constexpr int kValuesNeedStandardGeometry = 1;
inline constexpr int kOutsideImageArea = 2;
inline constexpr int kCannotCreateFile = 6;
inline constexpr int kNotColourConverted = 7;
inline constexpr int kBitmapNotCreated = 8;
inline constexpr int kBitmapHeaderNotWritten = 9;
inline constexpr int kBitmapNotWritten = 10;
inline constexpr int kRawFileNotOpened = 11;
inline constexpr int kNotAValidRawFile = 12;
inline constexpr int kFitsNotLoaded = 13;
inline constexpr int kFitsNotOurs = 14;
inline constexpr int kFitsFlatNotOurs = 15;
inline constexpr int kNoRawFileChosen = 16;
inline constexpr int kRawNotSaved = 17;
inline constexpr int kRawPixelsNotWritten = 18;
inline constexpr int kRawPlanesNotWritten = 19;
inline constexpr int kSettingsNotLoaded = 20;
inline constexpr int kSettingsNotSaved = 21;
inline constexpr int kAlreadyColourConverted = 22;
inline constexpr int kColourSettingsNotLoaded = 23;
inline constexpr int kColourSettingsNotSaved = 24;
inline constexpr int kColourNotConverted = 25;
inline constexpr int kFitsTextNotLoaded = 27;
inline constexpr int kFitsTextNotSaved = 28;
inline constexpr int kImageFileNotCreated = 29;
inline constexpr int kMergeNeedsStandardGeometry = 30;
inline constexpr int kAlreadyMerging = 31;
inline constexpr int kBitmapNotOpened = 32;
inline constexpr int kEmpty = 33;
inline constexpr int kNothingToCentreOn = 34;
inline constexpr int kCallerText = 50;
inline constexpr int kGuidingTerminated = 51;
inline constexpr int kAutosaveDirectoryInvalid = 52;
inline constexpr int kTakeImageAndPickStar = 53;
inline constexpr int kNoTelescopeInterface = 55;
inline constexpr int kDarkBinnedImageNot = 56;
inline constexpr int kSelfGuidingFailed = 57;
inline constexpr int kImageNotColourConverted = 58;
inline constexpr int kAlreadyGuidingExternally = 59;
inline constexpr int kDarkNotBinnedImageIs = 61;
}  // namespace msg

inline constexpr const char* kMessageCaption = "ZAVUZOZUD";
inline constexpr int kCallerTextMessage = msg::kCallerText;
inline constexpr std::size_t kMessageBufferChars = 500;
inline constexpr std::size_t kCallerTextLimit = 498;

// The text that message `number` shows; `text` is used by number 50 only.
std::string messageText(int number, const char* text = nullptr);

// Shows the numbered message in a modal box captioned "ZAVUZOZUD" with an OK
// button. Returns 2 when the box was cancelled, else 0.
int showMessage(Messenger& messenger, int number, const char* text = nullptr);
inline int showMessage(Messenger& messenger, int number, const std::string& text) {
    return showMessage(messenger, number, text.c_str());
}

}  // namespace vesperin

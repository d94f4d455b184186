/*
 * Turns a message number into the text shown to the user and hands it to the platform's Messenger
 * as a modal box. The catalogue is a fixed table indexed by number and built at compile time. Only
 * number 50 takes its text from the caller instead. showMessage goes through messageText, so a
 * number with no catalogue entry still shows a box, only an empty one.
 */
#include "core/messages.h"

#include <array>
#include <cstring>

namespace vesperin {

namespace {

// These texts are shared by several numbers: the load and save failures of the settings, colour
// settings and FITS text files all read the same, as do the two FITS ownership checks and the two
// raw write failures.
constexpr const char* kReadInfo = "Unable to load INI file, please delete and try again";
constexpr const char* kSaveInfo = "Unable to save INI file, please check disk space";
constexpr const char* kNotFits = "Unable to load FITS file, File was not saved by this program";
constexpr const char* kCreateKv = "Unable to create/overwrite KV File";
constexpr const char* kCreateFile = "Unable to create file, check disk space";
constexpr const char* kNotColour = "Image not Colour Converted";

// The 63 slots cover numbers 0 to 62. Any slot not assigned below, such as 3, 26, 50 or 60, stays
// null and reads as an empty text.
constexpr std::array<const char*, 63> kCatalogue = [] {
    std::array<const char*, 63> t{};
    t[msg::kValuesNeedStandardGeometry] = "Sorry, Values only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
           "geometry.";
    t[msg::kOutsideImageArea] = "Sorry, outside Image area - try again";
    t[msg::kCannotCreateFile] = kCreateFile;
    t[msg::kNotColourConverted] = kNotColour;
    t[msg::kBitmapNotCreated] = "Failed to create temp bitmap";
    t[msg::kBitmapHeaderNotWritten] = "Unable to create temp bitmap file header";
    t[msg::kBitmapNotWritten] = "Unable to create temp bitmap file";
    t[msg::kRawFileNotOpened] = "Failed to Open KV File";
    t[msg::kNotAValidRawFile] = "You didn't choose a valid KV File";
    t[msg::kFitsNotLoaded] = "Unable to load FITS file";
    t[msg::kFitsNotOurs] = kNotFits;
    t[msg::kFitsFlatNotOurs] = kNotFits;
    t[msg::kNoRawFileChosen] = "Sorry, you didn't choose an KV File";
    t[msg::kRawNotSaved] = "Failed to Save KV File";
    t[msg::kRawPixelsNotWritten] = kCreateKv;
    t[msg::kRawPlanesNotWritten] = kCreateKv;
    t[msg::kSettingsNotLoaded] = kReadInfo;
    t[msg::kSettingsNotSaved] = kSaveInfo;
    t[msg::kAlreadyColourConverted] = "Already Colour Converted";
    t[msg::kColourSettingsNotLoaded] = kReadInfo;
    t[msg::kColourSettingsNotSaved] = kSaveInfo;
    t[msg::kColourNotConverted] = kNotColour;
    t[msg::kFitsTextNotLoaded] = kReadInfo;
    t[msg::kFitsTextNotSaved] = kSaveInfo;
    t[msg::kImageFileNotCreated] = kCreateFile;
    t[msg::kMergeNeedsStandardGeometry] = "Sorry, Merging only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
            "geometry.";
    t[msg::kAlreadyMerging] = "Sorry, you are already in Merging mode.";
    t[msg::kBitmapNotOpened] = "Cannot open bitmap file";
    t[msg::kEmpty] = "";
    t[msg::kNothingToCentreOn] = "Sorry, Nothing found to centre on";
    t[msg::kGuidingTerminated] = "Guiding Terminated";
    t[msg::kAutosaveDirectoryInvalid] = "Sorry! AutoSave Directory is invalid";
    t[msg::kTakeImageAndPickStar] = "You must first take an image and pick a star";
    t[msg::kNoTelescopeInterface] = "You haven't specified a Telescope Interface";
    t[msg::kDarkBinnedImageNot] = "Darkframe is binned, image is not binned";
    t[msg::kSelfGuidingFailed] = "Selfguiding interrupted or failed";
    t[msg::kImageNotColourConverted] = "Sorry, Image is not colour converted";
    t[msg::kAlreadyGuidingExternally] = "Sorry, already guiding with external camera";
    t[msg::kDarkNotBinnedImageIs] = "Darkframe is not binned, image is binned";
    return t;
}();

}  // namespace

// Caller text is cut to kCallerTextLimit characters by strnlen, so an unterminated or overlong
// buffer is read no further than that; a null pointer yields an empty text.
std::string messageText(int number, const char* text) {
    if (number == kCallerTextMessage) {
        if (!text) return {};
        return std::string(text, strnlen(text, kCallerTextLimit));
    }
    // Out-of-range numbers, for example -1 or 63, give an empty text rather than reading outside
    // the table.
    if (number < 0 || number >= static_cast<int>(kCatalogue.size())) return {};
    const char* fixed = kCatalogue[static_cast<std::size_t>(number)];
    return fixed ? fixed : "";
}

int showMessage(Messenger& messenger, int number, const char* text) {
    MessageBoxRequest box;
    box.text = messageText(number, text);
    box.caption = kMessageCaption;
    // Any answer other than Cancel, including OK (1), becomes 0, so callers only need to test for
    // 2.
    return messenger.show(box) == 2 ? 2 : 0;
}

}  // namespace vesperin

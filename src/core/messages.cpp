#include "core/messages.h"

#include <array>
#include <cstring>

namespace vesperin {

namespace {

constexpr const char* kReadInfo = "Unable to load INI file, please delete and try again";
constexpr const char* kSaveInfo = "Unable to save INI file, please check disk space";
constexpr const char* kNotFits = "Unable to load FITS file, File was not saved by this program";
constexpr const char* kCreateKv = "Unable to create/overwrite KV File";
constexpr const char* kCreateFile = "Unable to create file, check disk space";
constexpr const char* kNotColour = "Image not Colour Converted";

constexpr std::array<const char*, 63> kCatalogue = [] {
    std::array<const char*, 63> t{};
    t[1] = "Sorry, Values only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
           "geometry.";
    t[2] = "Sorry, outside Image area - try again";
    t[6] = kCreateFile;
    t[7] = kNotColour;
    t[8] = "Failed to create temp bitmap";
    t[9] = "Unable to create temp bitmap file header";
    t[10] = "Unable to create temp bitmap file";
    t[11] = "Failed to Open KV File";
    t[12] = "You didn't choose a valid KV File";
    t[13] = "Unable to load FITS file";
    t[14] = kNotFits;
    t[15] = kNotFits;
    t[16] = "Sorry, you didn't choose an KV File";
    t[17] = "Failed to Save KV File";
    t[18] = kCreateKv;
    t[19] = kCreateKv;
    t[20] = kReadInfo;
    t[21] = kSaveInfo;
    t[22] = "Already Colour Converted";
    t[23] = kReadInfo;
    t[24] = kSaveInfo;
    t[25] = kNotColour;
    t[27] = kReadInfo;
    t[28] = kSaveInfo;
    t[29] = kCreateFile;
    t[30] = "Sorry, Merging only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
            "geometry.";
    t[31] = "Sorry, you are already in Merging mode.";
    t[32] = "Cannot open bitmap file";
    t[33] = "";
    t[34] = "Sorry, Nothing found to centre on";
    t[51] = "Guiding Terminated";
    t[52] = "Sorry! AutoSave Directory is invalid";
    t[53] = "You must first take an image and pick a star";
    t[55] = "You haven't specified a Telescope Interface";
    t[56] = "Darkframe is binned, image is not binned";
    t[57] = "Selfguiding interrupted or failed";
    t[58] = "Sorry, Image is not colour converted";
    t[59] = "Sorry, already guiding with external camera";
    t[61] = "Darkframe is not binned, image is binned";
    return t;
}();

}  // namespace

std::string messageText(int number, const char* text) {
    if (number == kCallerTextMessage) {
        if (!text) return {};
        return std::string(text, strnlen(text, kCallerTextLimit));
    }
    if (number < 0 || number >= static_cast<int>(kCatalogue.size())) return {};
    const char* fixed = kCatalogue[static_cast<std::size_t>(number)];
    return fixed ? fixed : "";
}

int showMessage(Messenger& messenger, int number, const char* text) {
    MessageBoxRequest box;
    box.text = messageText(number, text);
    box.caption = kMessageCaption;
    return messenger.show(box) == 2 ? 2 : 0;
}

}  // namespace vesperin

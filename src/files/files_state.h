#pragma once
// The state of the image-file commands that lives in memory for the whole
// process: the image text fields that the FITS header carries besides the
// ones kept in the settings record, the hot pixel map settings, and what the
// file dialogs remember between commands.
//
// The FITS fields OBJECT, TELESCOP, INSTRUME, OBSERVER, ORIGIN, HISTORY and
// COMMENT are the settings record's cards (fitsObject ... fitsComment), the
// unsigned integer format is settings.fitsUnsignedInteger and the hours from
// UT are settings.hoursToUt: the settings file keeps them, so they are held
// there once.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace vesperin {

inline constexpr std::size_t kFitsTextChars = 68;      // OBJECT, OBSERVER, ... FILTER
inline constexpr std::size_t kFitsLongTextChars = 255;  // HISTORY and COMMENT texts
inline constexpr std::size_t kFitsDateChars = 12;
inline constexpr std::size_t kFitsTimeChars = 10;
inline constexpr const char* kDefaultInstrument = "Corvane Optics CCD";

struct FitsFields {
    std::string dateObs;
    std::string timeObs;
    std::string filter = "None";
    double focalLength = 0.0;
    double aperture = 0.0;
    double exposureSeconds = 0.0;
    double pixelWidth = 0.0086;
    double pixelHeight = 0.0083;
};

inline constexpr int kHotPixelThresholdMin = 5000;
inline constexpr int kHotPixelThresholdMax = 65535;
inline constexpr std::size_t kHotPixelNameChars = 40;

struct HotPixelSettings {
    int threshold = kHotPixelThresholdMax;
    bool mapLoaded = false;
    std::string mapName = "Zeduredov_IRE";
};

// The file kind the next raw or flat dialog starts on (its filter index).
enum class RememberedFileKind { Raw = 1, Fits = 2, All = 3 };

struct FilesState {
    FitsFields fits;
    HotPixelSettings hotPixels;
    RememberedFileKind rememberedKind = RememberedFileKind::Raw;
    // Set by the exposure driver: the base name of automatic saves and the
    // start and end of the last exposure (seconds since the epoch, UTC).
    std::string autosaveBaseName = "IMG";
    std::time_t exposureStart = 0;
    std::time_t exposureEnd = 0;
    // Select Dark Frame's choice: the file automatic dark removal subtracts
    // (the exposure driver puts in "c:\\dark.def" while it is empty).
    std::string darkFrameFile;
    // The filter (1-based) that the second-image dialogs (dark, flat, merge,
    // Select Dark Frame) and Delete start on: the kind of the file chosen last.
    int secondImageFilter = 1;
    // The merge dialog is open: loads keep the colour flag and only colour files count as images.
    bool mergeActive = false;
    // The image's fingerprint when it was last loaded, saved or taken (none yet: changed).
    std::optional<std::uint64_t> savedImage;
};

}  // namespace vesperin

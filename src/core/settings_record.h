/*
 * Declares the settings record together with the name, folder and size of its file. Each member's
 * initialiser is its default, and the trailing number gives the field's place in the file's order.
 * Members without a number, such as backgroundColour and the in-force autosaveDirectory, sit
 * beside a numbered field, and the last three members are never stored.
 */
#pragma once
// The settings record: every persistent setting of the program, held in memory
// for the whole process and stored as one fixed 1,344-byte file.

#include <array>
#include <cstdint>
#include <string>

#include "core/exposure_time.h"
#include "core/guide_direction.h"
#include "core/settings_choices.h"

namespace vesperin {

// SettingsBytes is an array of exactly this many bytes, so every encoded record has this length
// however long its strings are.
inline constexpr int kSettingsFileSize = 1344;
// The settings file lies inside kAutosaveFolder; the backslashes are escaped, so the string at run
// time holds single separators.
inline constexpr const char* kSettingsFile = "c:\\autosave\\VESPRINC.ini";
inline constexpr const char* kAutosaveFolder = "c:\\autosave";
// Differs from kAutosaveFolder only in letter case. It is the default for the in-force
// autosaveDirectory, not for the stored field 53, which starts empty.
inline constexpr const char* kDefaultAutosaveDirectory = "c:\\AUTOSAVE";

// The components of a window background colour; nothing here limits their range.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    // A defaulted comparison: two colours are equal only when red, green and blue all match.
    bool operator==(const Rgb&) const = default;
};

// Holds every setting as one value. A default-constructed record is the full set of defaults, so
// assigning SettingsRecord{} resets all of them, including the memory-only members.
struct SettingsRecord {
    std::int16_t lastAutosaveNumber = 0;                 // 1
    std::int16_t hoursToUt = 0;                          // 2
    bool lightPollutionCorrection = false;               // 3
    bool lineOffset = false;                             // 4
    bool pixelOffset = true;                             // 5
    int fastInterface = 0;                               // 6
    std::int16_t cameraReadoutOption = 0;                // 7
    std::int16_t starMaskRadius = 8;                     // 8
    bool applyAntiAlias = false;                         // 9
    bool weakStretch = false;                            // 10
    bool strongStretch = false;                          // 11
    bool irFilterUsed = false;                           // 12
    std::int16_t colourSaturation = 3;                   // 13
    std::int16_t cameraReadoutChoice = 1;                // 14
    WindowBackground windowBackground = WindowBackground::LightGrey;  // 15
    // Starts at 192 in every component while windowBackground starts at LightGrey;
    // backgroundColourFor turns any background choice into its components.
    Rgb backgroundColour{192, 192, 192};                 //   (follows field 15)
    bool focusDelay = true;                              // 16
    bool userAutoStretch = false;                        // 17
    std::int16_t userAutoStretchValue = 4;               // 18
    bool colourHighPassLowPower = false;                 // 19
    bool colourUnsharpMask = false;                      // 20
    std::int16_t unsharpDiameter = 3;                    // 21
    std::int16_t unsharpPower = 1;                       // 22
    bool colourRemoveBackground = false;                 // 23
    bool disableInterruptsDuringDownload = true;         // 24
    bool secondInterfaceMode = false;                    // 25
    std::string fitsObject;                              // 26
    std::string fitsTelescope;                           // 27
    std::string fitsInstrument = "Corvane Optics CCD";   // 28
    std::string fitsObserver;                            // 29
    std::string fitsOrigin;                              // 30
    std::string fitsHistory;                             // 31
    std::string fitsComment;                             // 32
    bool colourWeight = true;                            // 33
    std::int16_t comPortNumber = 1;                      // 34: 1 to 5
    std::int16_t mainTrainingTime = 1;                   // 35
    std::int16_t raPixelsPerSec = 6;                     // 36
    std::int16_t decPixelsPerSec = 6;                    // 37
    std::int16_t raBacklash = 0;                         // 38
    std::int16_t decBacklash = 0;                        // 39
    bool ignoreDrift = false;                            // 40
    DriveMethod driveMethod = DriveMethod::None;         // 41
    std::int16_t raHysteresis = 0;                       // 42
    std::int16_t decHysteresis = 0;                      // 43
    // The whole serial direction map takes one field number, while the guide-port and AO-mount
    // maps each take four; all three start in kCompassOrder.
    DirectionMap serialDirections = kCompassOrder;       // 44
    bool beepAfterExposure = false;                      // 45
    bool directionChangeDelay = true;                    // 46
    bool cameraControlOption = true;                     // 47
    bool usePcComPort = true;                            // 48
    bool interlacedSmoothing = true;                     // 49
    bool colourSmoothingFilter = true;                   // 50
    bool binnedImportDefault = false;                    // 51
    bool showUsbDebugInfo = false;                       // 52
    // Field 53 has two members: this one holds the text as stored, which may be empty, and the
    // next holds the directory actually used, which starts at kDefaultAutosaveDirectory.
    std::string autosaveDirectoryField;                  // 53 (as stored)
    std::string autosaveDirectory = kDefaultAutosaveDirectory;  //   (in force)
    std::int16_t guideRaPixelsPerSec = 6;                // 54
    std::int16_t guideDecPixelsPerSec = 6;               // 55
    std::int16_t guideRaBacklash = 0;                    // 56
    std::int16_t guideDecBacklash = 0;                   // 57
    std::int16_t guideRaHysteresis = 0;                  // 58
    std::int16_t guideDecHysteresis = 0;                 // 59
    bool ignoreBacklash = true;                          // 60
    bool guiderOption2 = false;                          // 61
    double guiderRaAngle = 0.0;                          // 62
    bool ignoreRaAngle = true;                           // 63
    std::int16_t cameraControlParameter = 7;             // 64
    // Eight filter names for field 65. The first defaults to "Blank" and each of the others to its
    // slot number counted from 1.
    std::array<std::string, 8> filterNames{"Blank",    "Filter 2", "Filter 3", "Filter 4",
                                           "Filter 5", "Filter 6", "Filter 7", "Filter 8"};  // 65
    bool applyExposureSettings = false;                  // 66
    std::int16_t exposureCount = 1;                      // 67
    std::int16_t delayBetweenExposures = 0;              // 68
    ExposureUnit exposureUnit = ExposureUnit::Seconds;   // 69
    bool delayBeforeExposure = false;                    // 70
    bool continuousMode = false;                         // 71
    bool autoSaveImage = false;                          // 72
    bool autoRemoveDark = false;                         // 73
    bool ignoreVidPid = false;                           // 74
    std::int16_t aoGainX1 = 6;                           // 75
    std::int16_t aoGainY1 = 6;                           // 76
    std::int16_t aoGainX2 = 6;                           // 77
    std::int16_t aoGainY2 = 6;                           // 78
    bool aoOption = false;                               // 79
    std::int16_t serialRoute = 0;                        // 80
    GuidingMode guidingMode = GuidingMode::Telescope;    // 81
    DirectionMap guidePortDirections = kCompassOrder;    // 82 to 85
    bool aoUnitAvailable = false;                        // 86
    bool selectHalfRate = true;                          // 87
    std::int16_t aoComPortIndex = 0;                     // 88
    DirectionMap aoMountDirections = kCompassOrder;      // 89 to 92
    bool noNorthCorrections = false;                     // 93
    bool noSouthCorrections = false;                     // 94
    std::int16_t minimumDrift = 1000;                    // 95
    bool save16BitTiff = false;                          // 96

    // Settings that live in memory only (not in the file).
    bool fitsUnsignedInteger = false;
    // Because it is not stored, it starts at 1 in every new record, separately from
    // mainTrainingTime in field 35.
    std::int16_t guideTrainingTime = 1;
    // A memory-only flag, so every newly constructed or reset record starts with it false,
    // whatever background the record holds.
    bool backgroundChanged = false;  // the brush must be renewed
};

// The colour components of a window background.
Rgb backgroundColourFor(WindowBackground background);

}  // namespace vesperin

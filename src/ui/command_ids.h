#pragma once
// Every command id of the main window, named once: the menu, the accelerators,
// the control bar, the command map and the dialogs' internal commands all use
// these names. The numbers are the system's own.

namespace vesperin::ui::cmd {

// File
inline constexpr int kOpen = 24332;
inline constexpr int kSave = 24333;
inline constexpr int kSaveTiff = 24334;
inline constexpr int kSaveFits = 24335;
inline constexpr int kSaveFlat = 24336;
inline constexpr int kQuickSaveFits = 24337;
inline constexpr int kDelete = 13;
inline constexpr int kAutosaveFitsText = 516;
inline constexpr int kSelectDark = 17;
inline constexpr int kProgramDefaults = 122;
inline constexpr int kCameraInterface = 12;
inline constexpr int kAutoGuiderCamera = 27;
inline constexpr int kPickGuideStar = 16;
inline constexpr int kFocusFrameCentre = 19;
inline constexpr int kDefaultFocusFrameCentre = 20;
inline constexpr int kStartGuiding = 125;
inline constexpr int kTrainGuiding = 126;
inline constexpr int kTelescopeControl = 127;
inline constexpr int kPrintSetup = 120;
inline constexpr int kPrint = 121;
inline constexpr int kExit = 24310;
// Edit
inline constexpr int kUndo = 9;
inline constexpr int kUndoColour = 10;
inline constexpr int kLabel = 8;
inline constexpr int kCreateHotPixelMap = 32101;
inline constexpr int kLoadHotPixelMap = 32102;
inline constexpr int kCopy = 24323;  // on the image's context menu
// View
inline constexpr int kFitToWindow = 301;
inline constexpr int kMirror = 14;
inline constexpr int kAutoContrast = 18;
inline constexpr int kMaxPaletteStretch = 21;
inline constexpr int kHistory = 522;
inline constexpr int kFitsDetails = 123;
inline constexpr int kShowValues = 124;
// The zoom of the view and the FITS other programs read: this program's own
// commands, numbered apart from the system's.
inline constexpr int kZoomIn = 311;
inline constexpr int kZoomOut = 312;
inline constexpr int kActualSize = 313;
inline constexpr int kFitKeepingAspect = 314;
inline constexpr int kSaveStandardFits = 24340;
// Colour
inline constexpr int kSynthesizeColour = 115;
inline constexpr int kColourBalance = 116;
inline constexpr int kAntiAlias = 114;
inline constexpr int kChromatism = 119;
inline constexpr int kColourOverload = 128;
inline constexpr int kLowPassColour = 129;
inline constexpr int kBalanceColourHistogram = 130;
// Contrast
inline constexpr int kNormalStretch = 1;
inline constexpr int kPowerStretch = 2;
inline constexpr int kSineStretch = 101;
inline constexpr int kRemoveBackground = 103;
inline constexpr int kNonLinearStretch = 118;
inline constexpr int kLogStretch = 102;
inline constexpr int kAntiLogStretch = 104;
inline constexpr int kInvert = 105;
// Filters
inline constexpr int kUnsharp = 106;
inline constexpr int kHighPassLowPower = 107;
inline constexpr int kHighPassHighPower = 108;
inline constexpr int kSmootherSharper = 109;
inline constexpr int kMedian = 3;
inline constexpr int kGaussian = 4;
inline constexpr int kLowPassSmoother = 5;
inline constexpr int kBasRelief = 7;
inline constexpr int kGradient = 15;
inline constexpr int kVerticalSmoothing = 22;
inline constexpr int kApplyHotPixelMap = 32110;
// Merge
inline constexpr int kSubtractDark = 173;
inline constexpr int kFlatField = 117;
inline constexpr int kMerge = 111;
// Histogram and Help
inline constexpr int kHistogram = 6;
inline constexpr int kHelp = 112;
inline constexpr int kAbout = 113;
// The display's own commands (control bar, Max Palette dialog, Pixel Value dialog)
inline constexpr int kUseDisplayStretch = 1901;
inline constexpr int kNoDisplayStretch = 1902;
inline constexpr int kToggleDisplayStretch = 1906;
inline constexpr int kRefreshAndRealize = 1907;
inline constexpr int kRealizePalette = 891;
inline constexpr int kRebuildFromBitmapFile = 899;
// Sent by the guider camera dialog's "Start Guiding": guider guiding.
inline constexpr int kGuiderGuiding = 110;

}  // namespace vesperin::ui::cmd

namespace vesperin::ui::picture {

// Control-bar pictures that are not named after their command.
inline constexpr int kMainCamera = 1000;
inline constexpr int kGuiderCamera = 1001;
inline constexpr int kUseDisplayStretch = 1002;  // shown while the display stretch is off
inline constexpr int kNoDisplayStretch = 1003;   // shown while it is on
inline constexpr int kMaxPalette = 1904;

}  // namespace vesperin::ui::picture

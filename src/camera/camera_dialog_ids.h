#pragma once
// The controls of the camera control dialog (resource 7), named once: the
// dialog, its rules and the tests use these names.

namespace vesperin::zb_id {

inline constexpr int kTakePhoto = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 9;
inline constexpr int kStartGuiding = 15;
inline constexpr int kCameraMode = 17;

// Exposure ranges; minutes (705) has no button, the settings can hold it.
inline constexpr int kThousandths = 701;
inline constexpr int kHundredths = 702;
inline constexpr int kTenths = 703;
inline constexpr int kSeconds = 704;
inline constexpr int kMinutes = 705;
inline constexpr int kExposureArrows = 104;
inline constexpr int kExposureValue = 105;

inline constexpr int kBinned2x2 = 126;
inline constexpr int kBinned2x1 = 127;
inline constexpr int kHighResProgressive = 128;
inline constexpr int kHighResInterlaced = 129;

inline constexpr int kExposuresArrows = 111;
inline constexpr int kExposuresValue = 112;
inline constexpr int kPauseArrows = 119;
inline constexpr int kPauseValue = 120;

inline constexpr int kContinuousMode = 118;
inline constexpr int kDelayBeforeExposure = 117;
inline constexpr int kAlternativeSlew = 115;
inline constexpr int kAverageExposures = 106;
inline constexpr int kSeriesExposure = 710;
inline constexpr int kAutoSave = 116;
inline constexpr int kAutoRemoveDark = 113;
inline constexpr int kAutoFlatfield = 122;
inline constexpr int kAutoColour = 775;
inline constexpr int kPauseBetweenFrames = 132;

inline constexpr int kStart = 107;
inline constexpr int kStop = 108;
inline constexpr int kTakeDarkFrame = 724;
inline constexpr int kDarkDescription = 723;
inline constexpr int kApplyDarkFrame = 725;

inline constexpr int kMaxValue = 109;
inline constexpr int kFwhm = 716;
inline constexpr int kStretchBar = 124;
inline constexpr int kStretchValue = 130;
inline constexpr int kPointerX = 751;
inline constexpr int kPointerY = 752;
inline constexpr int kPointerValue = 753;
inline constexpr int kSelectedX = 754;
inline constexpr int kSelectedY = 755;

inline constexpr int kDarkFile = 114;
inline constexpr int kFlatFile = 123;
inline constexpr int kDirectory = 139;
inline constexpr int kLastFileNumber = 121;

// The guiding, training, AO and telescope half of the dialog.
inline constexpr int kGuidingMethod = 761;      // "Telescope Drives" or "AO Unit"
inline constexpr int kGuidingFilterName = 728;  // the accessory's filter name
inline constexpr int kGuidingMode = 762;
inline constexpr int kTrain = 726;
inline constexpr int kUseDefault = 727;
inline constexpr int kIgnoreBacklash = 729;
inline constexpr int kChangeDefaults = 742;
inline constexpr int kSaveLatest = 743;
// The Default column (edits) and the Latest column (shown): R.A., Dec, RA
// Backlash, Dec Backlash, RA Angle.
inline constexpr int kDefaultRa = 744;
inline constexpr int kDefaultDec = 745;
inline constexpr int kDefaultRaBacklash = 746;
inline constexpr int kDefaultDecBacklash = 747;
inline constexpr int kDefaultRaAngle = 748;
inline constexpr int kLatestRa = 730;
inline constexpr int kLatestDec = 731;
inline constexpr int kLatestRaBacklash = 732;
inline constexpr int kLatestDecBacklash = 733;
inline constexpr int kLatestRaAngle = 734;
// The AO group.
inline constexpr int kAoDefaultGainX = 735;
inline constexpr int kAoDefaultGainY = 736;
inline constexpr int kAoLatestGainX = 737;
inline constexpr int kAoLatestGainY = 738;
inline constexpr int kAoSer1 = 767;
inline constexpr int kAoSer2 = 768;
inline constexpr int kAoPc = 769;
inline constexpr int kAoChangeDefaults = 763;
inline constexpr int kAoSaveLatest = 764;
inline constexpr int kAoUseDefault = 765;
inline constexpr int kAoMode = 772;
inline constexpr int kAoTrain = 773;
inline constexpr int kCentraliseAo = 774;
inline constexpr int kSwapUpDown = 770;
inline constexpr int kSwapLeftRight = 771;
inline constexpr int kSwapMountNorthSouth = 766;
// The telescope group: manual moves and the accessory.
inline constexpr int kMoveTelescopeHorizontal = 721;
inline constexpr int kMoveTelescopeVertical = 722;
inline constexpr int kAccessoryFirst = 739;
inline constexpr int kAccessoryNext = 740;
inline constexpr int kAccessoryPrevious = 741;

// The guiding options that "Set Program Defaults" also offers, under the same
// ids there and here.
inline constexpr int kIgnoreDrift = 17142;
inline constexpr int kDrift10 = 17171;  // "1.0 pixel"
inline constexpr int kDrift08 = 17172;
inline constexpr int kDrift05 = 17173;
inline constexpr int kDrift02 = 17174;  // "0.2 pixel"
inline constexpr int kNoNorthCorrections = 17175;
inline constexpr int kNoSouthCorrections = 17176;
inline constexpr int kTrainingTime1 = 17186;  // "1 Sec" of the main camera's training; 2, 4, 8 follow
inline constexpr int kTrainingTime2 = 17187;
inline constexpr int kTrainingTime4 = 17188;
inline constexpr int kTrainingTime8 = 17189;

// This program's own: arms guiding with the main camera's guiding frame
// during the next exposure ("Selfguide Next Image").
inline constexpr int kSelfguideNextImage = 7001;

}  // namespace vesperin::zb_id

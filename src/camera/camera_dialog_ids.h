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

}  // namespace vesperin::zb_id

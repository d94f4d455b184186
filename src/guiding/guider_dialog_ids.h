#pragma once
// The controls of "Auto Guider Camera Control", the guider camera dialog,
// named once: the dialog, its rules and the tests use these names.

namespace vesperin::gzb_id {

inline constexpr int kClose = 2;
inline constexpr int kHelp = 9;
inline constexpr int kImage = 101;  // the guider image, 500 x 290 at client (10, 45)

// Exposure: unit radios, the count's scroll bar and its field.
inline constexpr int kExposureBar = 810;
inline constexpr int kHundredths = 811;
inline constexpr int kTenths = 812;
inline constexpr int kSeconds = 813;
inline constexpr int kExposureValue = 814;
inline constexpr int kStretchBar = 815;
inline constexpr int kStretchValue = 816;

// The pointer over the image and the picked star.
inline constexpr int kPointerX = 818;
inline constexpr int kPointerY = 819;
inline constexpr int kSelectedX = 820;
inline constexpr int kSelectedY = 821;
inline constexpr int kPointerValue = 827;

inline constexpr int kSelectGuideStar = 822;
inline constexpr int kStart = 823;
inline constexpr int kStop = 824;
inline constexpr int kOneSecPause = 826;

// Training and the Default / Latest table.
inline constexpr int kTrain = 828;
inline constexpr int kUseDefault = 833;
inline constexpr int kDefaultRa = 861;
inline constexpr int kDefaultDec = 862;
inline constexpr int kDefaultRaBacklash = 863;
inline constexpr int kDefaultDecBacklash = 864;
inline constexpr int kDefaultRaAngle = 865;
inline constexpr int kLatestRa = 866;
inline constexpr int kLatestDec = 867;
inline constexpr int kLatestRaBacklash = 868;
inline constexpr int kLatestDecBacklash = 17;
inline constexpr int kLatestRaAngle = 870;
inline constexpr int kChangeDefaults = 871;
inline constexpr int kSaveLatest = 872;
inline constexpr int kIgnoreBacklash = 873;
inline constexpr int kIgnoreRaAngle = 17108;

inline constexpr int kGoToMainCamera = 874;
inline constexpr int kSwapNorthSouth = 875;
inline constexpr int kSwapEastWest = 876;
inline constexpr int kStartGuiding = 878;

// "Move Telescope" arrows.
inline constexpr int kMoveLeftRight = 911;
inline constexpr int kMoveUpDown = 912;

// Dark frame and image options.
inline constexpr int kDarkStatus = 913;
inline constexpr int kApplyDarkFrame = 914;
inline constexpr int kTakeDarkFrame = 915;
inline constexpr int kMedianFilter = 916;
inline constexpr int kStretchImages = 917;

// The AO group.
inline constexpr int kAoDefaultX = 925;
inline constexpr int kAoDefaultY = 926;
inline constexpr int kAoLatestX = 927;
inline constexpr int kAoLatestY = 928;
inline constexpr int kAoSwapUpDown = 931;
inline constexpr int kAoSwapLeftRight = 932;
inline constexpr int kAoChangeDefaults = 933;
inline constexpr int kAoSaveLatest = 934;
inline constexpr int kAoTrain = 935;
inline constexpr int kAoMode = 936;
inline constexpr int kAoUseDefault = 937;
inline constexpr int kGuidingMode = 939;
inline constexpr int kGuidingModeText = 940;
inline constexpr int kCentraliseAo = 941;
inline constexpr int kAoModeText = 942;
inline constexpr int kAoSer1 = 943;
inline constexpr int kAoSer2 = 944;
inline constexpr int kAoPc = 945;
inline constexpr int kSwapMountNorthSouth = 946;
inline constexpr int kSwapMountEastWest = 947;

}  // namespace vesperin::gzb_id

#pragma once
// The controls of the two guiding displays, named once: the displays and
// their tests use these names.

namespace vesperin::gd_id {

// "AutoGuider Camera Guiding"
inline constexpr int kStarX = 918;
inline constexpr int kStarY = 919;
inline constexpr int kErrorX = 920;
inline constexpr int kErrorY = 921;
inline constexpr int kSlewTimeX = 922;
inline constexpr int kSlewTimeY = 923;
inline constexpr int kAoX = 925;
inline constexpr int kAoY = 926;
inline constexpr int kAoMovingMount = 927;

// "Guiding Info"; the guider's display has a "Stop Guiding" of the same id.
inline constexpr int kStopGuiding = 2206;

// How well the run holds its star (this program's own, numbered apart).
inline constexpr int kRmsRecentRa = 2210;
inline constexpr int kRmsRecentDec = 2211;
inline constexpr int kRmsRecentTotal = 2212;
inline constexpr int kRmsWholeRa = 2213;
inline constexpr int kRmsWholeDec = 2214;
inline constexpr int kRmsWholeTotal = 2215;
inline constexpr int kPeakError = 2216;
inline constexpr int kPassCount = 2217;
inline constexpr int kStatusCaption = 2218;

}  // namespace vesperin::gd_id

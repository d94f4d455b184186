#pragma once
// The control ids and texts of the two telescope dialogs: "ROOK_R7C Move
// Telescope" (LX200 drive) and the small "Move Telescope" (guide-port drive).

namespace vesperin::scopeid {

inline constexpr int kMessier = 101;
inline constexpr int kCngc = 130;
inline constexpr int kGoToObject = 103;
inline constexpr int kMercury = 104;
inline constexpr int kVenus = 105;
inline constexpr int kMars = 106;
inline constexpr int kJupiter = 107;
inline constexpr int kSaturn = 108;
inline constexpr int kUranus = 109;
inline constexpr int kNeptune = 110;
inline constexpr int kPluto = 111;
inline constexpr int kRaHours = 112;
inline constexpr int kRaMinutes = 113;
inline constexpr int kDecDegrees = 114;
inline constexpr int kDecMinutes = 115;
inline constexpr int kGoToCoordinates = 116;
inline constexpr int kInfoFromScope = 117;
inline constexpr int kEastWestBar = 118;    // line left: west, line right: east
inline constexpr int kNorthSouthBar = 119;  // line up: north, line down: south
inline constexpr int kSlew = 120;
inline constexpr int kFind = 121;
inline constexpr int kCentre = 122;
inline constexpr int kGuide = 123;
inline constexpr int kFocusBar = 124;  // line up: in, line down: out
inline constexpr int kFocusFast = 125;
inline constexpr int kFocusSlow = 126;
inline constexpr int kHelp = 9;
inline constexpr int kFinished = 2;

// "Move Telescope" (guide port).
inline constexpr int kLeftRightBar = 101;
inline constexpr int kUpDownBar = 102;

}  // namespace vesperin::scopeid

namespace vesperin {

inline constexpr const char* kTelescopeControlCommand = "Telescope Control";
inline constexpr const char* kTelescopeDialogCaption = "ROOK_R7C Move Telescope";
inline constexpr const char* kGuidePortDialogCaption = "Move Telescope";
inline constexpr const char* kObjectOutOfRangeText = "Object out of range - try again";
inline constexpr const char* kObjectOutOfRangeCaption = "Rook_R7C - Control Telescope";
inline constexpr const char* kInvalidCoordinatesText =
    "Invalid Co-ordinates set.\n\nRange is R.A. 0hr 00min, to 23hr 59mins\n        Dec  -89deg 00min, to +89deg "
    "59mins";
inline constexpr const char* kInvalidCoordinatesCaption = "Rook_R5 - Control Telescope";
inline constexpr const char* kTelescopeHelpText =
    "Enter a Messier or CNGC number and press the GoTo Object button.\n\nIf you enter both numbers the Messier will "
    "be favoured. To use CGNC numbers ensure the Messier number is 0";
inline constexpr const char* kTelescopeHelpCaption = "Rook_R5C - Control Telescope";

}  // namespace vesperin

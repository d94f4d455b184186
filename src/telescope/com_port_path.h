#pragma once
// Where the PC serial port "COMn" lives on this machine: $VESPERIN_COMn when
// that is set, else /dev/ttyUSB<n-1> (the first USB serial adapter is COM1).

#include <string>

namespace vesperin {

inline constexpr int kHighestComPort = 7;

std::string comPortPath(int comNumber);
// True when any of $VESPERIN_COM1 to $VESPERIN_COM7 names a device.
bool comPortConfigured();

}  // namespace vesperin

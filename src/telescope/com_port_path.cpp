/*
 * Maps a COM number to a device path, preferring a non-empty environment variable over the USB
 * serial adapter default.
 */
#include "telescope/com_port_path.h"

#include <cstdlib>

namespace vesperin {

namespace {

// Unset and empty variables both give null, so an empty setting falls back to the default path.
const char* variable(int comNumber) {
    const std::string name = "VESPERIN_COM" + std::to_string(comNumber);
    const char* v = std::getenv(name.c_str());
    return v && *v ? v : nullptr;
}

}  // namespace

std::string comPortPath(int comNumber) {
    if (const char* v = variable(comNumber)) return v;
    // For example, COM3 without its variable gives "/dev/ttyUSB2".
    return "/dev/ttyUSB" + std::to_string(comNumber - 1);
}

bool comPortConfigured() {
    for (int n = 1; n <= kHighestComPort; ++n)
        if (variable(n)) return true;
    return false;
}

}  // namespace vesperin

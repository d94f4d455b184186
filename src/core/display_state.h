#pragma once
#include <cstdint>

namespace vesperin {

// The display settings and statistics that live in memory only.
struct DisplayState {
    bool displayStretch = false;
    bool autoContrast = false;
    double displayStretchStrength = 25.0;
    int displayBlackLevel = 0;       // the background level, 0 to 255
    std::uint8_t displayMaximum = 0;  // largest display value below 253
    std::uint8_t displayMinimum = 255;  // smallest display value of at least 1
    bool focusAutoExposure = false;   // option of the camera control dialog
    std::uint16_t lastPeakValue = 0;  // peak raw value of the last focus frame
    char colourDisplayMode = 'N';     // 'R', 'G', 'B', 'N', 'L' (Pixel Value dialog)
    bool hasDisplayBitmap = false;    // a display bitmap has been made
};

}  // namespace vesperin

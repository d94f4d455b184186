#pragma once
// The camera state of the process: what the exposure routines set and read.

#include <cstdint>
#include <string>

#include "core/exposure_time.h"
#include "stars/star_measurement.h"

namespace vesperin {

inline constexpr int kDefaultFocusFrameX = 312;
inline constexpr int kDefaultFocusFrameY = 80;

struct CameraState {
    std::int64_t exposureTimeMs = 0;   // computed at the start of each exposure
    std::uint8_t fieldSelector = 3;    // the field the last image read asked for; a focus frame asks again
    std::int32_t readoutTimeMs = 5000; // time allowed for reading a full field
    std::uint16_t cameraModelWord = 0; // reply of the model query; kept, not interpreted
    int focusFrameX = kDefaultFocusFrameX;
    int focusFrameY = kDefaultFocusFrameY;
    StarMeasurement star;

    // The guider's own exposure setting (hundredths, tenths, else seconds).
    ExposureUnit guiderUnit = ExposureUnit::Seconds;
    int guiderCount = 1;
};

// The dark frames and clean-up options of the exposure routines; the camera
// dialogs switch them.
struct ExposureOptions {
    bool applyDarkFrame = false;    // "Apply Dark Frame" of the camera dialog
    bool takingDarkFrame = false;   // a dark frame is being taken right now
    bool darkFrameAvailable = false;
    bool guiderDarkSubtraction = false;  // "Apply DarkFrame" of the guider dialog
    bool takingGuiderDark = false;
    bool guiderDarkAvailable = false;
    bool guiderNoiseFilter = false;      // "Apply Median Filter to all Images"
    int guiderDisplayContrast = 8;       // "Stretch Image" 5..50
    bool stretchGuiderImages = false;    // "Apply Stretch to Guider Images": the guider bitmap is written stretched
    int guiderImageIndex = 0;            // which guide frame buffer is the guider image
    // The run choices of the camera dialog that the settings file does not keep.
    int numberOfExposures = 1;           // "No of Exposures" 1..99
    bool alternativeSlewMethod = false;  // "Alternative Slew Method"
    bool averageMultipleExposures = false;  // "Average Multiple Exposures"
    bool automaticColour = false;        // "Auto Convert to Colour": synthesis after each frame, without its dialog
    // Choices of the camera dialog that nothing else consults yet.
    bool seriesExposure = false;      // "Series Exposure"
    bool autoApplyFlatfield = false;  // "Auto-Apply Flatfield"
    bool pauseBetweenFrames = false;  // "Pause between frames"
    // Guiding during the next exposure; the guiding work arms it.
    bool guidingDuringExposure = false;
    // What the last "Take Dark Frame" took, e.g. " 5 hundredth ".
    std::string darkDescription;
};

}  // namespace vesperin

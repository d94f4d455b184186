#pragma once
// What one run of the acquisition loop is asked to do, and the parts of the
// program's state it works on. The window builds the request from the user's
// choices (the settings record and the camera dialog's options); the
// command-line tool builds it from its own arguments. The loop never reads its
// choices from the settings record.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "acquisition/acquisition_state.h"
#include "acquisition/exposure_guiding.h"
#include "camera/camera_system.h"
#include "core/core_workspace.h"
#include "core/exposure_time.h"
#include "files/files_state.h"
#include "processing/colour_synthesis.h"
#include "processing/colour_synthesis_command.h"
#include "stars/centroid_state.h"

namespace vesperin {

inline constexpr const char* kDefaultDarkFile = "c:\\dark.def";
inline constexpr const char* kDefaultFlatFile = "c:\\flat.def";
inline constexpr const char* kCameraImageTitle = "KV Camera Image";

struct AcquisitionRequest {
    ExposureSetting exposure{ExposureUnit::Seconds, 1};  // minutes allowed here
    ReadoutMode mode = ReadoutMode::Binned2x1;
    int frames = 1;                       // "No of Exposures": frames of one run
    bool continuous = false;              // "Continuous Mode": runs repeat until aborted
    int continuousRuns = 0;               // continuous mode ends after this many runs; 0: only an abort ends it
    bool countdown = false;               // "Delay before exposure": ten seconds before the first frame
    int pauseMinutes = 0;                 // "Delay between exposures (mins)" between continuous runs
    bool alternativeCombination = false;  // "Alternative Slew Method": align on profiles, not on a star
    bool average = false;                 // "Average Multiple Exposures"
    // Where the star combination looks on the first frame; (0, 0) when no star
    // was picked: the brightest star of the first frame.
    int starX = 0, starY = 0;
    bool autoDark = false;     // "Auto-Remove Dark Frame"
    std::string darkFileName;  // the dark frame file it subtracts
    bool autoColour = false;   // "Auto Convert to Colour"
    // With automatic colour: the synthesis options to use; none means the
    // options stored in the settings file, as the menu command without its
    // dialog takes them (and writes them back).
    std::optional<ColourSynthesisOptions> colourOptions;
    bool autoSave = false;            // "Auto Save Image"
    bool beepAfterExposure = false;   // "Beep after Exposure ends"
    bool interlacedSmoothing = true;  // "Interlaced Images Smoothing"
    bool blockInterrupts = false;     // "Disable Interrupts during download"
    // The frames are dark frames (the telescope covered): guiding during the
    // exposure reads its guide frames but moves nothing.
    bool darkFrame = false;
};

// The request as the user's choices make it: the exposure, continuous mode,
// countdown, pause, automatic dark and save, and the program defaults from the
// settings record; frames, combination, averaging and automatic colour from
// the camera dialog's options; the readout mode of the image; the dark frame
// file chosen with Select Dark Frame; the picked star as the combination's start.
AcquisitionRequest acquisitionRequestFrom(const SettingsRecord& settings, const ExposureOptions& options,
                                          ReadoutMode mode, const FilesState& files, int starX, int starY);

// Seconds since the epoch (UTC) for the observation times of saved frames.
using WallClock = std::function<std::time_t()>;
std::time_t systemWallClock();

// The state the loop works on: the shared state, the camera link, the file
// fields of saved frames, the star centroid of the combination, the loop's
// own run state, and the guiding that runs during the exposures when it is
// armed (none otherwise).
struct AcquisitionParts {
    CoreWorkspace& ws;
    CameraSystem& camera;
    FilesState& files;
    CentroidState& stars;
    AcquisitionState& state;
    ColourSynthesisSession& colour;  // the daylight option the colour command remembers
    WallClock wallClock = systemWallClock;
    ExposureGuiding* guiding = nullptr;
};

}  // namespace vesperin

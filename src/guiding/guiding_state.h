#pragma once
// What training and guiding keep for the life of the process: the Latest
// values of the trainings, the direction memory for backlash, and the run in
// progress (reference, last error and slew times, the run flags, the figures
// of how well it guides).
#include <cstdint>
#include <string>

#include "guiding/guide_correction.h"
#include "guiding/guide_stats.h"
#include "guiding/pixel_point.h"
#include "guiding/trained_record.h"
#include "stars/centroid_state.h"

namespace vesperin {

struct CoreWorkspace;
struct CameraSystem;
struct GuideStarState;
struct TelescopeLink;

// The one guider bitmap: the guider preview writes it, the guider dialogs paint it.
inline constexpr const char* kGuiderBitmapFile = "c:\\Autosave\\zavuzozudG.bmp";

enum class GuideRunKind { None, GuiderCamera, MainCamera, SelfGuiding };

struct GuidingState {
    // Latest values of the dialog trainings (either camera).
    TrainedRecord trained;
    bool trainedAvailable = false;
    bool useTrained = false;
    int trainingStep = 0;  // 0-7: the last completed move
    bool trainingActive = false;
    // Latest AO gains (AO steps per pixel); the Default pair is in the settings.
    int aoLatestX = 6, aoLatestY = 6;
    bool aoTrainedAvailable = false;
    bool useAoTrained = false;
    // The guide port is woken by four short moves before the first training of a run.
    bool guidePortWakeUpPending = true;
    // Which way each axis moved last; kept across runs.
    GuideMemory memory;

    // The run in progress (or the last one, for the displays).
    GuideRunKind run = GuideRunKind::None;
    StarCentre reference;            // where the star must stay, frame co-ordinates
    StarCentre measured;             // the last centre found
    GuideError error;                // reference minus measured, thousandths of a pixel
    int slewTimeX = 0, slewTimeY = 0;  // the last computed durations, ms, as shown
    bool lost = false;
    bool guidingActive = false;        // main camera guiding (and self-guiding) runs while set
    bool guiderGuidingActive = false;  // guider guiding runs while set
    bool firstPass = true;
    std::string caption;               // the guiding display's caption, e.g. "Guiding Info - stabilising"
    PixelPoint guidingFrameOrigin;     // column and field row of the 128 x 128 guiding frame
    StarCentre keptCentre;             // the main centre to restore after main-camera guiding
    // Guiding during a main-camera exposure, armed from the camera dialog.
    bool selfGuidingArmed = false;     // the main camera's guiding frame, between the exposure's halves
    bool guiderDuringExposure = false; // one guider pass per pass of the exposure wait
    std::int64_t passes = 0;           // corrections made in this run
    std::uint32_t runStartMs = 0;      // the clock when the run began
    bool selfGuidingOddField = false;  // which field the self-guiding frame reads
    std::int64_t guideExposureMs = 1000;  // the main camera's guiding-frame exposure
    GuideStats stats;
};

// The parts of the workspace that training and guiding work on.
struct GuidingParts {
    CoreWorkspace& ws;
    CameraSystem& camera;
    GuideStarState& stars;
    TelescopeLink& telescope;
    GuidingState& guiding;
};

}  // namespace vesperin

#pragma once
// Training and guiding as they run: the loops around the arithmetic of the
// training state machines and the corrections. They take frames, find the
// star, drive the mount or AO unit through the telescope link, keep the
// guiding state, and tell a view what happens; the view stands for the
// dialogs (or the command-line tool) and is asked between frames whether the
// user stopped the run. Every wait goes through the workspace's clock.
#include <functional>
#include <optional>
#include <string>

#include "core/camera_head.h"
#include "guiding/ao_training.h"
#include "guiding/guide_camera.h"
#include "guiding/guiding_state.h"
#include "guiding/main_training.h"
#include "guiding/trained_record.h"

namespace vesperin {

class GuideLog;

// One correction pass as the displays and the guide log see it.
struct GuidePassReport {
    std::int64_t pass = 0;       // 1 for the first correction of the run
    std::uint32_t timeMs = 0;    // since the run began
    StarCentre reference, measured;
    GuideError error;            // thousandths of a pixel
    Correction correction;       // what was computed, and the moves made
    bool lost = false;
    bool ao = false;             // the AO unit made the moves
    double starMass = 0, snr = 0;
};

class GuideView {
public:
    virtual ~GuideView() = default;
    // The guiding display's or the dialog's caption, e.g. "Guiding Info - stabilising".
    virtual void setCaption(const std::string& caption) { (void)caption; }
    // A training step ended (the training step number is in the guiding state).
    virtual void trainingStepDone() {}
    // A frame was taken (the guider bitmap is written).
    virtual void frameTaken() {}
    // A correction pass ended.
    virtual void passDone(const GuidePassReport& report) { (void)report; }
    // A main-camera guiding run opens and closes its "Guiding Info" window.
    virtual void openGuidingInfo() {}
    virtual void closeGuidingInfo() {}
    // Handles the pending window messages; true when the user stopped the run.
    virtual bool stopRequested() { return false; }
};

// ---- Training -------------------------------------------------------------

enum class TrainingEnd {
    Completed,  // results stored, settings written, message shown
    Refused,    // the refusal was shown (or, for the dialogs, nothing: no star picked)
    Failed,     // a find centre failed (its message was shown); nothing stored
    LinkFailed, // a move could not be sent (the link's message was shown); nothing stored
};

struct TrainingOutcome {
    TrainingEnd end = TrainingEnd::Refused;
    std::string message;  // the results text, as shown
    std::optional<MainTrainingResult> main;
    std::optional<TrainedRecord> trained;
    std::optional<AoTrainingResult> ao;
};

// Menu command Train Auto-Guiding: the main camera's guiding frame, the
// main camera guiding parameters. Clears the picked star at the end.
TrainingOutcome trainFromMainWindow(GuidingParts parts, GuideView& view, GuideLog* log = nullptr);
// The "Train" button of a camera dialog: the eight-move training with that camera.
TrainingOutcome trainInDialog(GuidingParts parts, CameraHead head, GuideView& view, GuideLog* log = nullptr);
// The "Train" button of a dialog's AO group.
TrainingOutcome trainAo(GuidingParts parts, CameraHead head, GuideView& view, GuideLog* log = nullptr);

// "Auto Guider Camera Control - Training / " or "Camera Control - Training / ".
std::string trainingCaptionPrefix(CameraHead head);

// ---- Guiding --------------------------------------------------------------

enum class GuideEnd {
    Refused,   // the refusal was shown; nothing ran
    Stopped,   // the user stopped it (or the time given ran out)
    Lost,      // the star was lost
    Failed,    // a frame could not be read
};

struct GuideRunOptions {
    // Stop after this long on the workspace clock (the command-line tool); none: until stopped.
    std::optional<std::uint32_t> durationMs;
    // Measure and report, but make no corrections (the unguided comparison).
    bool measureOnly = false;
    // Where the run's guide log goes; none: a file of its own in the autosave
    // folder, unless that is turned off.
    GuideLog* log = nullptr;
    bool logToAutosave = true;
};

// Command 110 (the guider dialog's "Start Guiding"): start, stabilise, then
// one pass per frame until the user stops it or the star is lost.
GuideEnd runGuiderGuiding(GuidingParts parts, GuideView& view, const GuideRunOptions& options = {});
// Menu command Start Auto-Guiding: the main camera's guiding frame around
// the picked star, with the "Guiding Info" window.
GuideEnd runMainCameraGuiding(GuidingParts parts, GuideView& view, const GuideRunOptions& options = {});

// The pieces the exposure driver calls while it guides during an exposure.
// Guider guiding: start once, then a pass per pass of the exposure wait.
bool startGuiderGuiding(GuidingParts parts, GuideView& view, GuideCamera& camera, const GuideRunOptions& options = {});
bool guiderGuidingPass(GuidingParts parts, GuideView& view, GuideCamera& camera, const GuideRunOptions& options = {});
// Self-guiding with the main camera's guiding frame between the exposure's halves.
bool startSelfGuiding(GuidingParts parts, GuideView& view);
bool selfGuidingPass(GuidingParts parts, GuideView& view);
void switchGuidingFrame(GuidingParts parts, GuideView& view);

// "Guiding Info - Creating Guiding Frame" and the other captions.
inline constexpr const char* kGuidingInfoCaption = "Guiding Info";

}  // namespace vesperin

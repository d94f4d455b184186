#pragma once
// The rules of the camera control dialog: exposure range and value, readout
// mode, counts, the acquisition check boxes, the preview stretch, the texts it
// shows, when its own exposures run and in which mode, and how it is left.
// It edits the settings record, the image state and the camera system in
// place and keeps no copy of them; its own state is what the dialog alone
// knows (the preview, the pointer, whether a typed value may be taken).

#include <cstdint>
#include <string>
#include <string_view>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "core/core_workspace.h"

namespace vesperin {

// An exposure range: its button, unit letter, largest value and the value
// that choosing it sets.
struct ExposureRangeRule {
    int control;
    ExposureUnit unit;
    int maximum;
    int valueWhenChosen;
};

// The rule of a unit (minutes have no button: control 705).
const ExposureRangeRule& exposureRangeRule(ExposureUnit unit);

// What a dialog arrow or scroll bar reports.
enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Thumb, Other };
struct DialogScroll {
    ScrollStep step;
    int position = 0;  // for Thumb
};

// How a closing button leaves the dialog.
enum class DialogExit {
    Stay,          // the exposure value was empty, zero or out of range: nothing happens
    TakePhoto,     // result 1: the acquisition runs
    StartGuiding,  // result 1 with the guiding request: auto-guiding starts instead
};

// The pointer over the preview, in sensor co-ordinates of the current image,
// and the pixel value there.
struct PointerReadout {
    int x = 0, y = 0;
    std::uint16_t value = 0;
};

// The guide-star cross on the preview: its centre in the dialog's client area.
struct PreviewCross {
    bool shown = false;
    int x = 0, y = 0;
};

// The preview area of the dialog's client area: the frame at half size.
inline constexpr int kPreviewLeft = 14;
inline constexpr int kPreviewTop = 90;
inline constexpr int kPreviewRight = 390;
inline constexpr int kPreviewBottom = 380;
inline constexpr int kPreviewCrossArm = 20;  // two 40-pixel lines

inline constexpr int kMaxExposures = 99;
inline constexpr int kMaxPauseMinutes = 20;
inline constexpr int kMinPreviewStretch = 1;
inline constexpr int kMaxPreviewStretch = 50;
// Counts of this size or more are not taken by the dialog's own exposures.
inline constexpr int kDialogExposureCountLimit = 100;

inline constexpr const char* kCameraDialogCaption = "Vesperin Control Interface";
inline constexpr const char* kCameraHelpCaption = "Vesperin - Control KV Camera";
extern const char* const kCameraHelpText;
inline constexpr const char* kNoDarkFrameText = "No darkframe has been taken";
// The captions of the preview bitmap's failure boxes.
inline constexpr const char* kPreviewLoopFailureCaption = "ZavuzozuD";
inline constexpr const char* kDialogExposureFailureCaption = "Vesperin";
// The preview bitmap's failure texts for codes 1 to 3; null for any other code.
const char* previewBitmapFailureText(int code);

class CameraDialogModel {
public:
    // The dialog's opening: the preview is stopped and empty, the last peak
    // cleared, typed values accepted.
    CameraDialogModel(CoreWorkspace& ws, CameraSystem& cs);

    // Exposure range and value.
    ExposureUnit unit() const { return settings_.exposureUnit; }
    int rangeControl() const { return exposureRangeRule(unit()).control; }
    int exposureValue() const { return settings_.exposureCount; }
    int exposureMaximum() const { return exposureRangeRule(unit()).maximum; }
    static constexpr int exposureMinimum() { return 1; }
    void chooseRange(int control);  // 701..704
    // Arrows 104: line up one less (not below the minimum), line down one more
    // (not above the maximum).
    void scrollExposure(DialogScroll s);
    // The refresh after every control action: the edit's text is taken as the
    // exposure value when it holds 1 to maximum - 1 and typed values are
    // accepted (a range button or arrow has not just rewritten the value).
    void refresh(std::string_view typedValue);

    // Leaving the dialog.
    DialogExit takePhoto(std::string_view typedValue);
    // With a picked star: a High Res(Progressive) exposure shorter than the
    // readout time becomes High Res(Interlaced), and guiding is asked for.
    DialogExit startGuiding(std::string_view typedValue, bool starPicked);

    // Readout mode; every change forgets the dark frame.
    ReadoutMode readoutMode() const { return ws_.image.readoutMode; }
    void chooseReadoutMode(ReadoutMode mode);
    static int readoutControl(ReadoutMode mode);

    // Counts.
    int numberOfExposures() const { return cs_.options.numberOfExposures; }
    int pauseMinutes() const { return settings_.delayBetweenExposures; }
    void scrollExposures(DialogScroll s);
    void scrollPause(DialogScroll s);

    // The check boxes, by control id.
    bool checked(int control) const;
    void toggle(int control);

    // The preview stretch, 1..50 (the display stretch strength).
    int previewStretch() const;
    void scrollStretch(DialogScroll s);

    // Texts.
    std::string cameraModeText() const;
    std::string darkText() const;  // the dark description, or "No darkframe has been taken"
    const char* guidingMethodText() const;

    // The dialog's own exposures. Nothing runs for minutes or counts of 100
    // or more.
    bool dialogExposuresAllowed() const;
    // Before a dialog exposure: High Res(Progressive) shorter than the readout
    // time runs as High Res(Interlaced).
    void switchShortProgressive();
    // The exposure the dialog takes now; a dark frame is taken without dark subtraction.
    ExposureRequest exposureRequest(bool darkFrame) const;
    // After a dark frame: the image (pixel count of its geometry) becomes the
    // dark frame, described by the exposure that took it.
    void keepDarkFrame();
    void previewTaken() { previewAvailable_ = true; }
    bool previewAvailable() const { return previewAvailable_; }

    // The preview loop's stop flag: set at the opening and by "Stop".
    bool previewStopped() const { return previewStop_; }
    void stopPreview() { previewStop_ = true; }
    void startPreview() { previewStop_ = false; }

    // The pointer inside the preview (strictly between its edges): its place
    // in the current image and the value there. A full-size image is shown at
    // half size, so the preview's co-ordinates are doubled for it. Returns
    // false (and keeps the last readout) outside the preview.
    bool pointerMoved(int x, int y);
    const PointerReadout& pointer() const { return pointer_; }
    // Whether a click at (x, y) of the client area lands inside the preview.
    static bool insidePreview(int x, int y);

    // The cross at the picked star (full-frame co-ordinates), drawn at half size.
    static PreviewCross cross(bool starPicked, int starX, int starY);

private:
    CoreWorkspace& ws_;
    SettingsRecord& settings_;
    CameraSystem& cs_;
    bool previewStop_ = true;
    bool acceptTyped_ = true;
    bool previewAvailable_ = false;
    PointerReadout pointer_;
};

// The image at the preview's size (376 x 290), for picking a star on it: a
// Binned 2x2 image as it is, a full-size one as the mean of each 2 x 2 block,
// written into `scratch` (at least 109,040 pixels).
const std::uint16_t* previewFrame(const CoreWorkspace& ws, std::uint16_t* scratch);

// A typed number as the dialog reads it: leading blanks, an optional sign and
// digits; anything else, or nothing, is 0.
long typedNumber(std::string_view text);

}  // namespace vesperin

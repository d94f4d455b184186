#pragma once
// The rules of "Auto Guider Camera Control": the guider exposure setting, the
// guider image options, the dark frame state, picking on the guider image, the
// Default / Latest tables of training and of the AO gains, the swaps and
// modes of the mount and AO unit, the move arrows, and how the dialog is
// left. It edits the settings record, the camera options and the guiding
// state in place; every change of a setting the file keeps writes the file.

#include <array>
#include <string>
#include <string_view>

#include "camera/camera_dialog_model.h"
#include "guiding/guiding_state.h"
#include "guiding/star_pick.h"
#include "telescope/telescope_control_model.h"

namespace vesperin {

// The guider image in the dialog's client area, and the star cross on it.
inline constexpr int kGuiderImageLeft = 10;
inline constexpr int kGuiderImageTop = 45;
inline constexpr int kGuiderCrossArm = 20;  // two 40-pixel lines

inline constexpr int kMinGuiderContrast = 5;
inline constexpr int kMaxGuiderContrast = 50;
inline constexpr std::uint32_t kGuiderPauseMs = 1000;  // "1 Sec Pause"

inline constexpr const char* kGuiderDialogCaption = "Auto Guider Camera Control";
inline constexpr const char* kGuiderHelpCaption = "DIDAVIZUR_URO - Control KV Guider Camera";
extern const char* const kGuiderHelpText;
inline constexpr const char* kNoDriveMethodText = "Please select a telescope drive method before using autoguider";

// A guider exposure unit: its button, the largest count and the count that choosing it sets.
struct GuiderUnitRule {
    int control;
    ExposureUnit unit;
    int maximum;
    int countWhenChosen;
};
const GuiderUnitRule& guiderUnitRule(ExposureUnit unit);

// How the dialog is left: the hand-over the command makes afterwards.
enum class GuiderExit { Close, MainCamera, StartGuiding };

// The pointer over the guider image: image co-ordinates and the pixel's high byte.
struct GuiderPointer {
    int x = 0, y = 0;
    int value = 0;
};

// The texts of the Default column's five edit fields, in the order R.A., Dec,
// RA Backlash, Dec Backlash, RA Angle.
using DefaultFields = std::array<std::string, 5>;

class GuiderDialogModel {
public:
    explicit GuiderDialogModel(GuidingParts parts);

    // Exposure: unit radios 811-813 and the count's scroll bar 810.
    ExposureSetting exposure() const;
    int unitControl() const { return guiderUnitRule(parts_.camera.state.guiderUnit).control; }
    int countMaximum() const { return guiderUnitRule(parts_.camera.state.guiderUnit).maximum; }
    static constexpr int countMinimum() { return 1; }
    void chooseUnit(int control);
    void scrollCount(DialogScroll s);

    // "Stretch Image" 5..50: the guider display contrast.
    int contrast() const { return parts_.camera.options.guiderDisplayContrast; }
    void scrollContrast(DialogScroll s);

    // The check boxes by id: 826, 873, 17108, 914, 916, 917.
    bool checked(int control) const;
    void toggle(int control);

    // The dark frame: "No darkframe has been taken", "darkframe available", "darkframe being used".
    std::string darkStatusText() const;

    // The guider preview loop's stop request: set at the opening and by "Stop".
    bool previewStopped() const { return previewStop_; }
    void stopPreview() { previewStop_ = true; }
    void startPreview() { previewStop_ = false; }
    bool pauseBetweenFrames() const { return pause_; }

    // Picking: "Select Guide Star" turns it on; a left click then picks.
    void selectGuideStar();
    bool picking() const { return parts_.stars.pickingOnGuider; }
    PickResult leftClick(int x, int y);
    // The right button let go: a manual move stops, and a pick starts at the click.
    PickResult rightButtonUp(int x, int y);
    // Inside the image the pointer reads the guider image; false elsewhere.
    bool pointerMoved(int x, int y);
    const GuiderPointer& pointer() const { return pointer_; }
    // The picked star (fields 820, 821): 0 and 0 when none.
    int selectedX() const;
    int selectedY() const;
    PreviewCross cross() const;

    // Training's table. Latest fields are empty until a training filled them.
    std::string defaultText(int control) const;
    std::string latestText(int control) const;
    // Reads the five fields into the Default column; rates stay within 1..49
    // and backlash within 0..30, what the guide corrections can divide by and
    // what the settings file keeps.
    void changeDefaults(const DefaultFields& fields);
    void saveLatest();
    // "Use Default": between the trained and the Default values (trained only once a training ran).
    void toggleUseTrained();
    const char* useDefaultCaption() const;
    const char* usingText() const;
    // While training runs, the step it has reached.
    std::string trainingStepText() const;

    // The AO group.
    std::string aoDefaultText(int control) const;
    std::string aoLatestText(int control) const;
    void changeAoDefaults(std::string_view x, std::string_view y);
    void saveAoLatest();
    void toggleUseAoTrained();
    const char* aoUseDefaultCaption() const;
    void chooseAoPort(int control);  // 943-945
    int aoPortControl() const;       // the radio of the serial route, 0 for none
    void toggleAoMode();
    const char* aoModeText() const;
    void toggleGuidingMode();
    const char* guidingModeText() const;
    ScopeResult centraliseAo();

    // The swaps: 875, 876 (direction map), 931, 932 (AO directions), 946, 947 (mount letters).
    void swap(int control);

    // "Move Telescope" arrows 911 and 912.
    ScopeResult moveArrow(int control, ArrowEvent event);
    bool moving() const { return parts_.telescope.moving; }
    void stopManualMove();

    // Leaving.
    void requestMainCamera() { exit_ = GuiderExit::MainCamera; }
    void requestGuiding() { exit_ = GuiderExit::StartGuiding; }
    GuiderExit exit() const { return exit_; }

    // The guider image the dialog shows (the guide frame buffer the guider exposures write).
    const std::uint16_t* image() const;

private:
    void persist();

    GuidingParts parts_;
    SettingsRecord& settings_;
    ExposureOptions& options_;
    TelescopeControlModel telescope_;
    bool previewStop_ = true;
    bool pause_ = false;
    GuiderPointer pointer_;
    GuiderExit exit_ = GuiderExit::Close;
};

}  // namespace vesperin

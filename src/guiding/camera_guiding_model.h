#pragma once
// The rules of the camera control dialog's guiding half: the Default and
// Latest table of the training, the AO group, the swaps, the guiding options
// that "Set Program Defaults" also offers, and whether guiding may start or be
// armed for the next exposure. Like the dialog's other model it edits the
// settings record and the guiding and telescope state in place; every change
// the settings file keeps is written at once.

#include <array>
#include <string>
#include <string_view>

#include "guiding/guiding_state.h"
#include "telescope/ao_unit.h"

namespace vesperin {

inline constexpr std::size_t kDefaultFields = 5;  // R.A., Dec, RA Backlash, Dec Backlash, RA Angle
inline constexpr std::size_t kAoGainFields = 2;   // x, y
inline constexpr int kRaAngleLimit = 180;         // degrees either way

// Why the dialog will not start guiding or arm it for the next exposure.
enum class GuidingRefusal { None, GuiderGuidingActive, NoDriveMethod };

inline constexpr const char* kSelectDriveMethodText = "Please select a telescope drive method before using autoguider";

// What a "Change Defaults" took: a field that is not a whole number in the
// range the settings file keeps stays as it was.
template <std::size_t N>
struct DefaultsTaken {
    std::array<bool, N> taken{};
    bool all() const {
        for (bool t : taken)
            if (!t) return false;
        return true;
    }
};

class CameraGuidingModel {
public:
    explicit CameraGuidingModel(GuidingParts parts) : parts_(parts) {}

    // The training table. The Default column is the main camera's guiding
    // parameters (what its corrections divide by) and the default RA angle.
    std::array<std::string, kDefaultFields> defaultTexts() const;
    std::array<std::string, kDefaultFields> latestTexts() const;
    DefaultsTaken<kDefaultFields> changeDefaults(const std::array<std::string, kDefaultFields>& typed);
    // Copies the Latest values into the Default column; false (nothing
    // copied) before a training has given any.
    bool saveLatest();
    // "Use Default": "Use Defaults" while trained values are in use, "Use
    // Trained" while the defaults are. Trained values are used only once a
    // training has given them.
    const char* useDefaultCaption() const;
    void toggleUseTrained();

    // The AO group: Default gains (the settings' first pair) and Latest.
    std::array<std::string, kAoGainFields> aoDefaultTexts() const;
    std::array<std::string, kAoGainFields> aoLatestTexts() const;
    DefaultsTaken<kAoGainFields> changeAoDefaults(const std::array<std::string, kAoGainFields>& typed);
    bool saveAoLatest();
    const char* aoUseDefaultCaption() const;
    void toggleUseAoTrained();
    // "AO Mode": the AO commands pulse the guide port while on. Switching it
    // off here sends the AO unit's commands to the PC serial port.
    bool aoMode() const { return parts_.ws.settings.aoOption; }
    void toggleAoMode();
    // "Ser 1", "Ser 2", "PC ": the AO unit's port; the control that shows it
    // (0 when the route is onboard port 2, which has no button).
    int aoPortControl() const;
    void chooseAoPort(int control);
    void swapUpDown();
    void swapLeftRight();
    void swapMountNorthSouth();
    ScopeResult centraliseAo();
    // "First", "Next", "Previous" of the accessory, and the filter name shown.
    ScopeResult stepAccessory(AccessoryStep step);
    std::string filterName() const;

    // "Guiding Mode": telescope drives or the AO unit.
    void toggleGuidingMode();

    // Check boxes and radio buttons by id: "Ignore Backlash" and the guiding
    // options shared with "Set Program Defaults".
    bool checked(int control) const;
    void click(int control);

    // "Selfguide Next Image": arming is refused (and the refusal shown) as
    // starting guiding is; disarming always works.
    bool selfguideArmed() const { return parts_.camera.options.guidingDuringExposure; }
    GuidingRefusal toggleSelfguide();
    // "Start Guiding" asks for guiding only with a picked star; then it is
    // refused (and the refusal shown) while the guider guides, or is armed to
    // guide the next exposure, or without a drive method.
    GuidingRefusal requestGuiding(bool starPicked);

private:
    GuidingRefusal refusal() const;
    GuidingRefusal report(GuidingRefusal refusal);
    void persist();

    GuidingParts parts_;
};

}  // namespace vesperin

/*
 * The guiding half of the camera dialog's model turns typed table fields into settings values,
 * copies trained values into the Default columns, switches the AO route, the swaps and the shared
 * guiding options, and decides whether guiding may start or be armed. Each method edits the
 * settings record, the guiding state or the telescope state held in the shared parts in place.
 * Typed values pass wholeNumber and then fileKeeps, so a field is taken only when all of it parses
 * and it lies in the range the settings field table gives for that member. Settings changes go
 * through persist, which saves the whole record and shows a message when saving fails.
 */
#include "guiding/camera_guiding_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "camera/camera_dialog_ids.h"
#include "core/messages.h"
#include "core/program_defaults.h"
#include "core/settings_fields.h"
#include "core/settings_file.h"

namespace vesperin {

namespace {

using R = SettingsRecord;

// A whole number as typed, blanks around it allowed; anything else is none.
std::optional<int> wholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The plus is dropped by hand because from_chars accepts a leading minus but not a plus, so
    // "+12" gives 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // Blank text, text with trailing characters such as "12a" (p stops before the end) and values
    // beyond int all give none; " -7 " gives -7.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// What the settings file would refuse or reset at the next start is refused here.
bool fileKeeps(std::int16_t R::*member, int value) {
    // Values outside int16 are refused first, so the cast in take cannot wrap: 40000 is refused
    // whatever the table says.
    if (value < -32768 || value > 32767) return false;
    // The member pointer finds its own row in the settings field table; a member with no row is
    // limited only by the int16 range.
    for (const SettingsField& f : settingsFields()) {
        const auto* m = std::get_if<std::int16_t R::*>(&f.member);
        if (m && *m == member) return inRange(f, value);
    }
    return true;
}

// Each field is judged on its own: a refused field keeps its old member value and a false flag
// while the other fields are still written.
template <std::size_t N>
DefaultsTaken<N> take(R& r, const std::array<std::int16_t R::*, N>& members, const std::array<std::string, N>& typed) {
    DefaultsTaken<N> out;
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<int> v = wholeNumber(typed[i]);
        if (!v || !fileKeeps(members[i], *v)) continue;
        r.*members[i] = static_cast<std::int16_t>(*v);
        out.taken[i] = true;
    }
    return out;
}

// The order matches typed fields 0 to 3 in changeDefaults and the first four Default texts.
constexpr std::array<std::int16_t R::*, 4> kMainDefaults{&R::raPixelsPerSec, &R::decPixelsPerSec, &R::raBacklash,
                                                         &R::decBacklash};
// The AO Default column is the settings' first gain pair, x then y; the texts, the change and the
// save all go through these pointers.
constexpr std::array<std::int16_t R::*, kAoGainFields> kAoDefaults{&R::aoGainX1, &R::aoGainY1};

// The backlash of a training can be larger than the settings file keeps.
std::int16_t keptBacklash(int pixels) { return static_cast<std::int16_t>(std::clamp(pixels, 0, 20)); }

// For these controls, checked and click go to ProgramDefaults over the same settings record, so
// both dialogs read and write the same values.
bool sharedWithProgramDefaults(int control) {
    switch (control) {
        case zb_id::kIgnoreDrift:
        case zb_id::kDrift10:
        case zb_id::kDrift08:
        case zb_id::kDrift05:
        case zb_id::kDrift02:
        case zb_id::kNoNorthCorrections:
        case zb_id::kNoSouthCorrections:
        case zb_id::kTrainingTime1:
        case zb_id::kTrainingTime2:
        case zb_id::kTrainingTime4:
        case zb_id::kTrainingTime8:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The RA angle is shown truncated toward zero, so 12.7 shows as 12.
std::array<std::string, kDefaultFields> CameraGuidingModel::defaultTexts() const {
    const R& r = parts_.ws.settings;
    return {std::to_string(r.raPixelsPerSec), std::to_string(r.decPixelsPerSec), std::to_string(r.raBacklash),
            std::to_string(r.decBacklash), std::to_string(static_cast<int>(r.guiderRaAngle))};
}

std::array<std::string, kDefaultFields> CameraGuidingModel::latestTexts() const {
    const TrainedRecord& t = parts_.guiding.trained;
    return {std::to_string(t.raSpeed), std::to_string(t.decSpeed), std::to_string(t.raBacklash),
            std::to_string(t.decBacklash), std::to_string(static_cast<int>(t.theta))};
}

// persist runs even when no field was taken.
DefaultsTaken<kDefaultFields> CameraGuidingModel::changeDefaults(const std::array<std::string, kDefaultFields>& typed) {
    R& r = parts_.ws.settings;
    DefaultsTaken<kDefaultFields> out;
    // Only the first four typed fields go through take; their flags fill the first four slots of
    // out.
    const DefaultsTaken<4> mount = take(r, kMainDefaults, {typed[0], typed[1], typed[2], typed[3]});
    std::copy(mount.taken.begin(), mount.taken.end(), out.taken.begin());
    // The RA angle has no row in the settings field table, so it is checked here against the limit
    // in place of fileKeeps: -180 is taken, 181 is refused.
    if (const std::optional<int> angle = wholeNumber(typed[4]); angle && std::abs(*angle) <= kRaAngleLimit) {
        r.guiderRaAngle = *angle;
        out.taken[4] = true;
    }
    persist();
    return out;
}

bool CameraGuidingModel::saveLatest() {
    // Returning here also skips persist, so nothing is written before a training.
    if (!parts_.guiding.trainedAvailable) return false;
    R& r = parts_.ws.settings;
    const TrainedRecord& t = parts_.guiding.trained;
    // Speeds are held at 1 or more because the corrections divide by them; keptBacklash saves a
    // trained 35 as 20, and trunc saves -12.7 degrees as -12.
    r.raPixelsPerSec = static_cast<std::int16_t>(std::max(1, t.raSpeed));
    r.decPixelsPerSec = static_cast<std::int16_t>(std::max(1, t.decSpeed));
    r.raBacklash = keptBacklash(t.raBacklash);
    r.decBacklash = keptBacklash(t.decBacklash);
    r.guiderRaAngle = std::trunc(t.theta);
    persist();
    return true;
}

const char* CameraGuidingModel::useDefaultCaption() const {
    // The caption names the state a click would switch to, not the current one.
    return parts_.guiding.useTrained ? "Use Defaults" : "Use Trained";
}

// Switching off always works; switching on works only while trainedAvailable is set.
void CameraGuidingModel::toggleUseTrained() {
    GuidingState& g = parts_.guiding;
    // Without a training the trained record holds nothing the corrections could use.
    g.useTrained = !g.useTrained && g.trainedAvailable;
}

std::array<std::string, kAoGainFields> CameraGuidingModel::aoDefaultTexts() const {
    const R& r = parts_.ws.settings;
    return {std::to_string(r.*kAoDefaults[0]), std::to_string(r.*kAoDefaults[1])};
}

std::array<std::string, kAoGainFields> CameraGuidingModel::aoLatestTexts() const {
    return {std::to_string(parts_.guiding.aoLatestX), std::to_string(parts_.guiding.aoLatestY)};
}

DefaultsTaken<kAoGainFields> CameraGuidingModel::changeAoDefaults(const std::array<std::string, kAoGainFields>& typed) {
    const DefaultsTaken<kAoGainFields> out = take(parts_.ws.settings, kAoDefaults, typed);
    persist();
    return out;
}

bool CameraGuidingModel::saveAoLatest() {
    // Unlike saveLatest, nothing is clamped: a latest gain outside the kept range leaves its
    // Default as it was while the other is still copied, and true is returned.
    if (!parts_.guiding.aoTrainedAvailable) return false;
    R& r = parts_.ws.settings;
    const int latest[] = {parts_.guiding.aoLatestX, parts_.guiding.aoLatestY};
    for (std::size_t i = 0; i < kAoGainFields; ++i)
        if (fileKeeps(kAoDefaults[i], latest[i])) r.*kAoDefaults[i] = static_cast<std::int16_t>(latest[i]);
    persist();
    return true;
}

const char* CameraGuidingModel::aoUseDefaultCaption() const {
    return parts_.guiding.useAoTrained ? "Use Defaults" : "Use Trained";
}

void CameraGuidingModel::toggleUseAoTrained() { parts_.guiding.useAoTrained = !parts_.guiding.useAoTrained; }

// Turning AO mode off sets the PC route both in the settings and in the live telescope config, so
// the two agree; turning it on leaves the route as it was.
void CameraGuidingModel::toggleAoMode() {
    R& r = parts_.ws.settings;
    r.aoOption = !r.aoOption;
    if (!r.aoOption) {
        r.serialRoute = static_cast<std::int16_t>(kPcRoute);
        parts_.telescope.config.route = kPcRoute;
    }
    persist();
}

// Route 1 shows Ser 1 and route 0 shows Ser 2; any other route value gives 0, meaning no button.
int CameraGuidingModel::aoPortControl() const {
    switch (parts_.ws.settings.serialRoute) {
        case 1:
            return zb_id::kAoSer1;
        case 0:
            return zb_id::kAoSer2;
        case kPcRoute:
            return zb_id::kAoPc;
        default:
            return 0;
    }
}

// An unknown control returns before anything is written, so neither the settings nor the telescope
// config change.
void CameraGuidingModel::chooseAoPort(int control) {
    int route = 0;
    switch (control) {
        case zb_id::kAoSer1:
            route = 1;
            break;
        case zb_id::kAoSer2:
            route = 0;
            break;
        case zb_id::kAoPc:
            route = kPcRoute;
            break;
        default:
            return;
    }
    parts_.ws.settings.serialRoute = static_cast<std::int16_t>(route);
    parts_.telescope.config.route = route;
    persist();
}

// These swaps change only the telescope's AO direction map and call no persist.
void CameraGuidingModel::swapUpDown() { swapAoUpDown(parts_.telescope.ao.aoDirections); }
void CameraGuidingModel::swapLeftRight() { swapAoLeftRight(parts_.telescope.ao.aoDirections); }

// The swap lives in the settings record, so it is saved at once.
void CameraGuidingModel::swapMountNorthSouth() {
    DirectionMap& letters = parts_.ws.settings.aoMountDirections;
    std::swap(letters[0], letters[1]);
    persist();
}

ScopeResult CameraGuidingModel::centraliseAo() {
    return vesperin::centraliseAo(parts_.telescope, aoOptionsFrom(parts_.ws.settings));
}

ScopeResult CameraGuidingModel::stepAccessory(AccessoryStep step) {
    return vesperin::stepAccessory(parts_.telescope, step);
}

// The accessory position counts from 1: position 3 shows filterNames[2], while 0 or a position
// past the list shows an empty name.
std::string CameraGuidingModel::filterName() const {
    const auto& names = parts_.ws.settings.filterNames;
    const int position = parts_.telescope.ao.accessoryPosition;
    if (position < 1 || position > static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(position - 1)];
}

void CameraGuidingModel::toggleGuidingMode() {
    GuidingMode& mode = parts_.ws.settings.guidingMode;
    // Any mode other than AoUnit switches to AoUnit.
    mode = mode == GuidingMode::AoUnit ? GuidingMode::Telescope : GuidingMode::AoUnit;
    persist();
}

// Controls that are neither Ignore Backlash nor shared read as unchecked.
bool CameraGuidingModel::checked(int control) const {
    if (control == zb_id::kIgnoreBacklash) return parts_.ws.settings.ignoreBacklash;
    if (!sharedWithProgramDefaults(control)) return false;
    return ProgramDefaults(parts_.ws.settings, parts_.ws.platform).checked(control);
}

void CameraGuidingModel::click(int control) {
    R& r = parts_.ws.settings;
    // An unknown control returns before persist, so a stray id saves nothing.
    if (control == zb_id::kIgnoreBacklash)
        r.ignoreBacklash = !r.ignoreBacklash;
    else if (sharedWithProgramDefaults(control))
        ProgramDefaults(r, parts_.ws.platform).click(control);
    else
        return;
    persist();
}

GuidingRefusal CameraGuidingModel::refusal() const {
    // An active guider is checked first, so its refusal wins when the drive method is also
    // missing.
    if (parts_.guiding.guiderGuidingActive || parts_.guiding.guiderDuringExposure)
        return GuidingRefusal::GuiderGuidingActive;
    if (parts_.ws.settings.driveMethod == DriveMethod::None) return GuidingRefusal::NoDriveMethod;
    return GuidingRefusal::None;
}

// None shows nothing; the refusal comes back unchanged so callers can return it directly.
GuidingRefusal CameraGuidingModel::report(GuidingRefusal r) {
    Messenger& m = parts_.ws.platform.messenger;
    if (r == GuidingRefusal::GuiderGuidingActive) showMessage(m, msg::kAlreadyGuidingExternally);
    if (r == GuidingRefusal::NoDriveMethod) showMessage(m, msg::kCallerText, kSelectDriveMethodText);
    return r;
}

// Only arming is checked; disarming skips refusal, and selfGuidingArmed is set to match the camera
// option either way.
GuidingRefusal CameraGuidingModel::toggleSelfguide() {
    bool& armed = parts_.camera.options.guidingDuringExposure;
    if (!armed) {
        if (const GuidingRefusal r = refusal(); r != GuidingRefusal::None) return report(r);
    }
    armed = !armed;
    parts_.guiding.selfGuidingArmed = armed;
    return GuidingRefusal::None;
}

GuidingRefusal CameraGuidingModel::requestGuiding(bool starPicked) {
    if (!starPicked) return GuidingRefusal::None;  // no guiding is asked for: it is "Take Photo"
    return report(refusal());
}

void CameraGuidingModel::persist() {
    if (saveSettings(parts_.ws.settings, parts_.ws.platform) != SettingsResult::Ok)
        showMessage(parts_.ws.platform.messenger, msg::kSettingsNotSaved);
}

}  // namespace vesperin

/*
 * Holds the rules behind the guider camera dialog, acting on the camera state, options, settings,
 * guiding state and telescope link taken from the GuidingParts it is built with. Handlers that
 * change a setting write the settings file at once through persist(); a failed write shows a
 * message but leaves the change in memory. The pause box, the image options and the AO direction
 * map change without saving. Typed and trained values go through the same ranges before reaching
 * the settings, and the Latest and AO Latest columns and their Save buttons do nothing until a
 * training has set the matching available flag.
 */
#include "guiding/guider_dialog_model.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/settings_file.h"
#include "guiding/guider_dialog_ids.h"
#include "telescope/ao_unit.h"

namespace vesperin {

namespace {

// One rule per exposure-unit radio, found by control in chooseUnit and by unit in guiderUnitRule.
constexpr GuiderUnitRule kUnits[] = {
    {gzb_id::kHundredths, ExposureUnit::Hundredths, 500, 5},
    {gzb_id::kTenths, ExposureUnit::Tenths, 100, 5},
    {gzb_id::kSeconds, ExposureUnit::Seconds, 10, 1},
};

// What the Default column can hold: the corrections divide by the rates, and
// the settings file keeps rates of 1 to 49 and backlash of 0 to 30.
constexpr int kMinRate = 1, kMaxRate = 49;
// Backlash and the RA angle have no lower rate limit: backlash may be 0, and the angle may run
// from -360 to 360.
constexpr int kMaxBacklash = 30;
constexpr int kMaxAngle = 360;
constexpr int kArrowMountMoveCount = 100;  // an arrow in AO guiding mode bumps the mount through the AO

// Lines move by one, pages by page, and the thumb goes to its position; each is held inside the
// range. Example: value 8 in 1..10 with page 10 gives 10 on PageDown and 1 on PageUp.
int stepped(int value, DialogScroll s, int minimum, int maximum, int page) {
    switch (s.step) {
        case ScrollStep::LineUp:
            return std::max(minimum, value - 1);
        case ScrollStep::LineDown:
            return std::min(maximum, value + 1);
        case ScrollStep::PageUp:
            return std::max(minimum, value - page);
        case ScrollStep::PageDown:
            return std::min(maximum, value + page);
        case ScrollStep::Thumb:
            return std::clamp(s.position, minimum, maximum);
        // Any other scroll step leaves the value as it was.
        default:
            return value;
    }
}

// Parses the typed text, clamps it into the control's range and narrows it to the settings' 16-bit
// field. Example: typing 75 for a rate stores 49.
std::int16_t typedIn(std::string_view text, int minimum, int maximum) {
    return static_cast<std::int16_t>(std::clamp<long>(typedNumber(text), minimum, maximum));
}

// Truncates toward zero before printing, so 12.7 shows as 12 and -12.7 as -12.
std::string number(double v) { return std::to_string(static_cast<long>(std::trunc(v))); }

}  // namespace

const char* const kGuiderHelpText =
    "Select the exposure with the radio buttons and the scroll bar, and press 'Start' for a run of guider "
    "exposures; 'Stop', or a mouse click, ends it.\n\nPress 'Select Guide Star' and click on a star to guide on. "
    "'Train' measures how the mount moves the star; the Latest values can be kept as the Default values with "
    "'Save Latest', and 'Use Default' chooses between the two.\n\nA dark frame taken with the cap on can be "
    "subtracted from every guider image.\n\n'Start Guiding' closes this window and guides on the picked star; "
    "'Go to Main Camera' opens the camera control window.";

// The loop returns the rule for Hundredths, Tenths or Seconds.
const GuiderUnitRule& guiderUnitRule(ExposureUnit unit) {
    for (const GuiderUnitRule& r : kUnits)
        if (r.unit == unit) return r;
    return kUnits[2];  // the guider times any other unit as seconds
}

GuiderDialogModel::GuiderDialogModel(GuidingParts parts)
    : parts_(parts), settings_(parts.ws.settings), options_(parts.camera.options), telescope_(parts.telescope) {}

// Called after every change to a setting so that the settings file follows the dialog at once.
void GuiderDialogModel::persist() {
    if (saveSettings(settings_, parts_.ws.platform) != SettingsResult::Ok)
        showMessage(parts_.ws.platform.messenger, msg::kSettingsNotSaved);
}

ExposureSetting GuiderDialogModel::exposure() const {
    return {parts_.camera.state.guiderUnit, parts_.camera.state.guiderCount};
}

// Choosing a unit also resets the count to that unit's starting count, so a count set for another
// unit never carries across; a control that matches no rule changes nothing.
void GuiderDialogModel::chooseUnit(int control) {
    for (const GuiderUnitRule& r : kUnits) {
        if (r.control != control) continue;
        parts_.camera.state.guiderUnit = r.unit;
        parts_.camera.state.guiderCount = r.countWhenChosen;
    }
}

// The count's limits come from countMinimum and countMaximum, and a page moves it by ten.
void GuiderDialogModel::scrollCount(DialogScroll s) {
    int& count = parts_.camera.state.guiderCount;
    count = stepped(count, s, countMinimum(), countMaximum(), 10);
}

// A page moves the contrast by five within kMinGuiderContrast to kMaxGuiderContrast.
void GuiderDialogModel::scrollContrast(DialogScroll s) {
    options_.guiderDisplayContrast = stepped(contrast(), s, kMinGuiderContrast, kMaxGuiderContrast, 5);
}

bool GuiderDialogModel::checked(int control) const {
    switch (control) {
        case gzb_id::kOneSecPause:
            return pause_;
        case gzb_id::kIgnoreBacklash:
            return settings_.ignoreBacklash;
        case gzb_id::kIgnoreRaAngle:
            return settings_.ignoreRaAngle;
        case gzb_id::kApplyDarkFrame:
            return options_.guiderDarkSubtraction;
        case gzb_id::kMedianFilter:
            return options_.guiderNoiseFilter;
        case gzb_id::kStretchImages:
            return options_.stretchGuiderImages;
        default:
            return false;
    }
}

// The two ignore boxes are settings and are saved at once; the pause and the image options are not
// written here.
void GuiderDialogModel::toggle(int control) {
    switch (control) {
        case gzb_id::kOneSecPause:
            pause_ = !pause_;
            break;
        case gzb_id::kIgnoreBacklash:
            settings_.ignoreBacklash = !settings_.ignoreBacklash;
            persist();
            break;
        case gzb_id::kIgnoreRaAngle:
            settings_.ignoreRaAngle = !settings_.ignoreRaAngle;
            persist();
            break;
        case gzb_id::kApplyDarkFrame:
            // Nothing to subtract before a dark frame was taken: it stays off.
            options_.guiderDarkSubtraction = !options_.guiderDarkSubtraction && options_.guiderDarkAvailable;
            break;
        case gzb_id::kMedianFilter:
            options_.guiderNoiseFilter = !options_.guiderNoiseFilter;
            break;
        case gzb_id::kStretchImages:
            options_.stretchGuiderImages = !options_.stretchGuiderImages;
            break;
        default:
            break;
    }
}

// The text follows the same two flags the Apply Dark Frame box depends on.
std::string GuiderDialogModel::darkStatusText() const {
    if (!options_.guiderDarkAvailable) return "No darkframe has been taken";
    return options_.guiderDarkSubtraction ? "darkframe being used" : "darkframe available";
}

// The search radius is copied from the mask radius at the moment picking starts, so later changes
// to the setting do not reach this pick.
void GuiderDialogModel::selectGuideStar() {
    parts_.stars.pickingOnGuider = true;
    parts_.stars.workingSearchRadius = settings_.starMaskRadius;
}

// The image index is reduced modulo 3, so an index of 4 reads buffer 1.
const std::uint16_t* GuiderDialogModel::image() const {
    return parts_.ws.images.guideFrameBuffers[static_cast<std::size_t>(options_.guiderImageIndex % 3)].data();
}

// Outside pick mode a click returns an empty result and changes nothing.
PickResult GuiderDialogModel::leftClick(int x, int y) {
    if (!picking()) return {};
    return pickInGuiderDialog(parts_.ws, parts_.stars, image(), x, y);
}

// A right-button release stops any manual move first, then picks at once without the Select Guide
// Star button being pressed.
PickResult GuiderDialogModel::rightButtonUp(int x, int y) {
    stopManualMove();
    selectGuideStar();
    return leftClick(x, y);
}

// Converts client co-ordinates into image pixels by subtracting the image origin; points outside
// the image return false and keep the last pointer reading. The value shown is the pixel's high
// byte, as in the bitmap.
bool GuiderDialogModel::pointerMoved(int x, int y) {
    const int ix = x - kGuiderImageLeft, iy = y - kGuiderImageTop;
    if (ix < 0 || ix >= kGuiderWidth || iy < 0 || iy >= kGuiderHeight) return false;
    pointer_ = {ix, iy, image()[static_cast<std::size_t>(iy) * kGuiderWidth + ix] >> 8};
    return true;
}

// Both selected co-ordinates show 0 while no guider star is picked.
int GuiderDialogModel::selectedX() const { return parts_.stars.guiderStarPicked ? parts_.stars.guiderStarX : 0; }
int GuiderDialogModel::selectedY() const { return parts_.stars.guiderStarPicked ? parts_.stars.guiderStarY : 0; }

// Adds the image origin back, undoing the shift that pointerMoved makes, to draw the cross in
// client co-ordinates.
PreviewCross GuiderDialogModel::cross() const {
    if (!parts_.stars.guiderStarPicked) return {};
    return {true, parts_.stars.guiderStarX + kGuiderImageLeft, parts_.stars.guiderStarY + kGuiderImageTop};
}

std::string GuiderDialogModel::defaultText(int control) const {
    switch (control) {
        case gzb_id::kDefaultRa:
            return std::to_string(settings_.guideRaPixelsPerSec);
        case gzb_id::kDefaultDec:
            return std::to_string(settings_.guideDecPixelsPerSec);
        case gzb_id::kDefaultRaBacklash:
            return std::to_string(settings_.guideRaBacklash);
        case gzb_id::kDefaultDecBacklash:
            return std::to_string(settings_.guideDecBacklash);
        case gzb_id::kDefaultRaAngle:
            return number(settings_.guiderRaAngle);
        default:
            return {};
    }
}

// The Latest column stays blank until a training has filled the trained record.
std::string GuiderDialogModel::latestText(int control) const {
    const GuidingState& g = parts_.guiding;
    if (!g.trainedAvailable) return {};
    const TrainedRecord& t = g.trained;
    switch (control) {
        case gzb_id::kLatestRa:
            return std::to_string(t.raSpeed);
        case gzb_id::kLatestDec:
            return std::to_string(t.decSpeed);
        case gzb_id::kLatestRaBacklash:
            return std::to_string(t.raBacklash);
        case gzb_id::kLatestDecBacklash:
            return std::to_string(t.decBacklash);
        case gzb_id::kLatestRaAngle:
            return number(t.theta);
        default:
            return {};
    }
}

// Fields come in the order RA rate, Dec rate, RA backlash, Dec backlash, RA angle. A typed rate of
// 0 is stored as 1, because the corrections divide by the rates.
void GuiderDialogModel::changeDefaults(const DefaultFields& f) {
    settings_.guideRaPixelsPerSec = typedIn(f[0], kMinRate, kMaxRate);
    settings_.guideDecPixelsPerSec = typedIn(f[1], kMinRate, kMaxRate);
    settings_.guideRaBacklash = typedIn(f[2], 0, kMaxBacklash);
    settings_.guideDecBacklash = typedIn(f[3], 0, kMaxBacklash);
    settings_.guiderRaAngle = typedIn(f[4], -kMaxAngle, kMaxAngle);
    persist();
}

// Clamps into the same ranges as typed defaults: a trained RA speed of 60 is stored as 49. The
// angle is only truncated, so a theta of 123.9 becomes 123.
void GuiderDialogModel::saveLatest() {
    // Before a training the Latest record holds no measurement to keep.
    if (!parts_.guiding.trainedAvailable) return;
    const TrainedRecord& t = parts_.guiding.trained;
    settings_.guideRaPixelsPerSec = static_cast<std::int16_t>(std::clamp(t.raSpeed, kMinRate, kMaxRate));
    settings_.guideDecPixelsPerSec = static_cast<std::int16_t>(std::clamp(t.decSpeed, kMinRate, kMaxRate));
    settings_.guideRaBacklash = static_cast<std::int16_t>(std::clamp(t.raBacklash, 0, kMaxBacklash));
    settings_.guideDecBacklash = static_cast<std::int16_t>(std::clamp(t.decBacklash, 0, kMaxBacklash));
    settings_.guiderRaAngle = std::trunc(t.theta);
    persist();
}

void GuiderDialogModel::toggleUseTrained() {
    GuidingState& g = parts_.guiding;
    // Trained values exist only after a training: until then the defaults stay in use.
    g.useTrained = !g.useTrained && g.trainedAvailable;
}

// The button names the other choice: while trained values are in use it offers the defaults.
const char* GuiderDialogModel::useDefaultCaption() const {
    return parts_.guiding.useTrained ? "Use Defaults" : "Use Trained";
}

const char* GuiderDialogModel::usingText() const {
    return parts_.guiding.useTrained ? "Using Trained Vals" : "Using Default Vals";
}

// Blank whenever no training is running.
std::string GuiderDialogModel::trainingStepText() const {
    const GuidingState& g = parts_.guiding;
    return g.trainingActive ? "Training step " + std::to_string(g.trainingStep) : std::string();
}

std::string GuiderDialogModel::aoDefaultText(int control) const {
    if (control == gzb_id::kAoDefaultX) return std::to_string(settings_.aoGainX1);
    if (control == gzb_id::kAoDefaultY) return std::to_string(settings_.aoGainY1);
    return {};
}

std::string GuiderDialogModel::aoLatestText(int control) const {
    const GuidingState& g = parts_.guiding;
    if (!g.aoTrainedAvailable) return {};
    if (control == gzb_id::kAoLatestX) return std::to_string(g.aoLatestX);
    if (control == gzb_id::kAoLatestY) return std::to_string(g.aoLatestY);
    return {};
}

// The AO gains share the rate range of 1 to 49.
void GuiderDialogModel::changeAoDefaults(std::string_view x, std::string_view y) {
    settings_.aoGainX1 = typedIn(x, kMinRate, kMaxRate);
    settings_.aoGainY1 = typedIn(y, kMinRate, kMaxRate);
    persist();
}

// Like saveLatest, this does nothing before an AO training and clamps the trained gains into 1 to
// 49.
void GuiderDialogModel::saveAoLatest() {
    const GuidingState& g = parts_.guiding;
    if (!g.aoTrainedAvailable) return;
    settings_.aoGainX1 = static_cast<std::int16_t>(std::clamp(g.aoLatestX, kMinRate, kMaxRate));
    settings_.aoGainY1 = static_cast<std::int16_t>(std::clamp(g.aoLatestY, kMinRate, kMaxRate));
    persist();
}

void GuiderDialogModel::toggleUseAoTrained() {
    GuidingState& g = parts_.guiding;
    g.useAoTrained = !g.useAoTrained && g.aoTrainedAvailable;
}

const char* GuiderDialogModel::aoUseDefaultCaption() const {
    return parts_.guiding.useAoTrained ? "Use Defaults" : "Use Trained";
}

// Ser1 maps to route 1, Ser2 to route 0, PC to kPcRoute. Both the stored setting and the live link
// configuration change, so the new port applies at once. An unknown control changes nothing and
// saves nothing.
void GuiderDialogModel::chooseAoPort(int control) {
    int route = -1;
    if (control == gzb_id::kAoSer1) route = 1;
    if (control == gzb_id::kAoSer2) route = 0;
    if (control == gzb_id::kAoPc) route = kPcRoute;
    if (route < 0) return;
    settings_.serialRoute = static_cast<std::int16_t>(route);
    parts_.telescope.config.route = route;
    persist();
}

// The inverse of chooseAoPort; a stored route matching none of the three gives 0, so no radio is
// shown as set.
int GuiderDialogModel::aoPortControl() const {
    switch (settings_.serialRoute) {
        case 1:
            return gzb_id::kAoSer1;
        case 0:
            return gzb_id::kAoSer2;
        case kPcRoute:
            return gzb_id::kAoPc;
        default:
            return 0;
    }
}

// The AO option being set reads as Parallel, clear as Serial.
void GuiderDialogModel::toggleAoMode() {
    settings_.aoOption = !settings_.aoOption;
    persist();
}

const char* GuiderDialogModel::aoModeText() const { return settings_.aoOption ? "Parallel" : "Serial"; }

// Any mode other than AoUnit, not only Telescope, flips to AoUnit.
void GuiderDialogModel::toggleGuidingMode() {
    settings_.guidingMode = settings_.guidingMode == GuidingMode::AoUnit ? GuidingMode::Telescope : GuidingMode::AoUnit;
    persist();
}

const char* GuiderDialogModel::guidingModeText() const {
    return settings_.guidingMode == GuidingMode::AoUnit ? "AO Unit" : "Telescope Drives";
}

ScopeResult GuiderDialogModel::centraliseAo() {
    return vesperin::centraliseAo(parts_.telescope, aoOptionsFrom(settings_));
}

// Each direction map is indexed north, south, east, west, so a swap exchanges the pair for one
// axis.
void GuiderDialogModel::swap(int control) {
    DirectionMap& map = settings_.serialDirections;  // north, south, east, west
    DirectionMap& mount = settings_.aoMountDirections;
    switch (control) {
        case gzb_id::kSwapNorthSouth:
            std::swap(map[0], map[1]);
            break;
        case gzb_id::kSwapEastWest:
            std::swap(map[2], map[3]);
            break;
        case gzb_id::kSwapMountNorthSouth:
            std::swap(mount[0], mount[1]);
            break;
        case gzb_id::kSwapMountEastWest:
            std::swap(mount[2], mount[3]);
            break;
        case gzb_id::kAoSwapUpDown:
            swapAoUpDown(parts_.telescope.ao.aoDirections);
            return;  // the AO direction map is not a setting
        case gzb_id::kAoSwapLeftRight:
            swapAoLeftRight(parts_.telescope.ao.aoDirections);
            return;
        default:
            return;
    }
    persist();
}

// Controls other than the two arrow bars return Ok and move nothing.
ScopeResult GuiderDialogModel::moveArrow(int control, ArrowEvent event) {
    const bool horizontal = control == gzb_id::kMoveLeftRight;
    if (!horizontal && control != gzb_id::kMoveUpDown) return ScopeResult::Ok;
    if (settings_.guidingMode == GuidingMode::AoUnit) {
        // Each press bumps the mount through the AO unit; letting go has nothing to stop.
        if (event == ArrowEvent::End) return ScopeResult::Ok;
        // Horizontal back goes west and forward east; vertical back goes north and forward south,
        // each through the serial direction map, for kArrowMountMoveCount.
        const DirectionMap& map = settings_.serialDirections;
        const bool back = event == ArrowEvent::LineBack;
        const GuideDirection d = horizontal ? (back ? map[3] : map[2]) : (back ? map[0] : map[1]);
        return aoMountMove(parts_.telescope, aoOptionsFrom(settings_), d, kArrowMountMoveCount);
    }
    // Outside AO mode, guide-port drives use the left/right and up/down bars, while other drives
    // use the east/west and north/south bars.
    if (parts_.telescope.config.drive == DriveMethod::GuidePort)
        return telescope_.guidePortArrow(horizontal ? scopeid::kLeftRightBar : scopeid::kUpDownBar, event);
    return telescope_.arrow(horizontal ? scopeid::kEastWestBar : scopeid::kNorthSouthBar, event);
}

// An End event is sent only while a move is running; in AO mode End returns without doing
// anything.
void GuiderDialogModel::stopManualMove() {
    if (moving()) moveArrow(gzb_id::kMoveLeftRight, ArrowEvent::End);
}

}  // namespace vesperin

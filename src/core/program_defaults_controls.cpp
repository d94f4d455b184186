/*
 * Builds, once, the table that describes every control of the program defaults dialog: its id,
 * kind, group, caption and grid position, and how it reads and changes the SettingsRecord. Simple
 * controls point straight at a record member, a bool for a check box or an int16 for a number or
 * radio choice. The rest carry small callbacks that test and change several members or convert a
 * value. ProgramDefaults finds entries through defaultsControl and acts on whichever of these is
 * set, so the table's order is also the order in which number fields are read back.
 */
#include "core/program_defaults_controls.h"

#include <utility>
#include <vector>

namespace vesperin {

namespace {

using R = SettingsRecord;
using K = DefaultsControlKind;

constexpr DefaultsControl flag(bool R::*field, int id, const char* group, const char* caption, int row, int column) {
    DefaultsControl c{id, K::Check, group, caption, row, column};
    c.flag = field;
    return c;
}

// A radio button that is ticked while the int16 member equals `value`; a click writes that value.
constexpr DefaultsControl choice(std::int16_t R::*field, int value, int id, const char* group, const char* caption,
                                 int row, int column) {
    DefaultsControl c{id, K::Radio, group, caption, row, column};
    c.number = field;
    c.choice = value;
    return c;
}

// For members that are not int16, such as enums, the test and the assignment are done by callbacks
// instead. The positional values after the column leave flag, number, choice and cap empty.
template <auto Field, auto Value>
constexpr DefaultsControl choice(int id, const char* group, const char* caption, int row, int column) {
    return {id, K::Radio, group, caption, row, column, nullptr, nullptr, 0, 0,
            [](const R& r) { return r.*Field == Value; }, [](R& r) { r.*Field = Value; }};
}

// A typed number bound to an int16 member. The default cap of 32767 is the int16 maximum, so the
// cap only limits fields that are given a smaller one.
constexpr DefaultsControl number(std::int16_t R::*field, int id, const char* group, const char* caption, int row,
                                 int cap = 32767) {
    DefaultsControl c{id, K::Number, group, caption, row, 0};
    c.number = field;
    c.cap = cap;
    return c;
}

// Sets the matching colour and raises backgroundChanged, so these three members always change
// together.
void chooseBackground(R& r, WindowBackground background) {
    r.windowBackground = background;
    r.backgroundColour = backgroundColourFor(background);
    r.backgroundChanged = true;
}

template <WindowBackground Background>
constexpr DefaultsControl background(int id, const char* caption, int column) {
    return {id, K::Radio, "Background", caption, 0, column, nullptr, nullptr, 0, 0,
            [](const R& r) { return r.windowBackground == Background; },
            [](R& r) { chooseBackground(r, Background); }};
}

template <int Port>
constexpr DefaultsControl comPort(int id, const char* caption, int row) {
    return {id, K::Radio, "Telescope Drive", caption, row, 1, nullptr, nullptr, 0, 0,
            [](const R& r) { return r.usePcComPort && r.comPortNumber == Port; },
            [](R& r) {
                r.usePcComPort = true;
                r.comPortNumber = Port;
            }};
}

// "Swap n/s" and "Swap e/w": the pair of serial directions at `First` changes places.
template <std::size_t First, GuideDirection Swapped>
constexpr DefaultsControl swapDirections(int id, const char* caption, int column) {
    // A click swaps the entries at First and First + 1, so a second click restores them. The box
    // reads ticked while the entry at First is the Swapped direction, for example index 0 holding
    // South for n/s.
    return {id, K::Check, "Telescope Drive", caption, 4, column, nullptr, nullptr, 0, 0,
            [](const R& r) { return r.serialDirections[First] == Swapped; },
            [](R& r) { std::swap(r.serialDirections[First], r.serialDirections[First + 1]); }};
}

// Typed backlash values above 20 are stored as 20.
constexpr int kBacklashCap = 20;

// The fields that a camera's training measures and the user may set by hand.
struct TrainingFields {
    // Member pointers let one function build both the main and the guide camera groups, which
    // differ only in the record fields they bind.
    std::int16_t R::*time;
    std::int16_t R::*raRate;
    std::int16_t R::*decRate;
    std::int16_t R::*raBacklash;
    std::int16_t R::*decBacklash;
    std::int16_t R::*raHysteresis;
    std::int16_t R::*decHysteresis;
};

// A training group: the four training times (radio ids from `firstTime`) and the
// six numbers (ids from `firstNumber`).
void addTrainingGroup(std::vector<DefaultsControl>& controls, const char* group, int firstTime, int firstNumber,
                      const TrainingFields& f) {
    // The times sit in row 0, columns 0 to 3, and the six numbers in rows 1 to 6. The main group
    // uses ids 17186-17189 and 17135-17140, the guide group 17190-17193 and 17180-17185.
    const char* times[] = {"1 Sec", "2 Sec", "4 Sec", "8 Sec"};
    for (int i = 0; i < 4; ++i)
        controls.push_back(choice(f.time, kTrainingTimes[static_cast<std::size_t>(i)], firstTime + i, group, times[i], 0, i));
    controls.push_back(number(f.raRate, firstNumber, group, "RA pixels per sec", 1));
    controls.push_back(number(f.decRate, firstNumber + 1, group, "Dec pixels per sec", 2));
    controls.push_back(number(f.raBacklash, firstNumber + 2, group, "RA Backlash", 3, kBacklashCap));
    controls.push_back(number(f.decBacklash, firstNumber + 3, group, "Dec Backlash", 4, kBacklashCap));
    controls.push_back(number(f.raHysteresis, firstNumber + 4, group, "Hysteresis in RA (0-10)", 5));
    controls.push_back(number(f.decHysteresis, firstNumber + 5, group, "Hysteresis in Dec (0-20)", 6));
}

std::vector<DefaultsControl> makeControls() {
    // Row and column place each control within its group's grid. "Last Num" is a ReadOnlyNumber:
    // numberText shows lastAutosaveNumber, while readBackNumber refuses it as not an editable
    // number.
    std::vector<DefaultsControl> controls = {
    flag(&R::pixelOffset, 17102, "Camera", "Pixel Offset", 0, 0),
    flag(&R::lineOffset, 17103, "Camera", "Line Offset", 1, 0),
    flag(&R::focusDelay, 17113, "Camera", "1 sec delay when focussing", 2, 0),
    flag(&R::disableInterruptsDuringDownload, 17117, "Camera", "Disable Interrupts during download", 3, 0),
    flag(&R::beepAfterExposure, 17108, "Camera", "Beep after Exposure ends", 4, 0),
    flag(&R::interlacedSmoothing, 17148, "Camera", "Interlaced Images Smoothing", 5, 0),
    flag(&R::showUsbDebugInfo, 17900, "Camera", "Show USB Debug Info", 6, 0),
    flag(&R::ignoreVidPid, 17194, "Camera", "Ignore VID/PID", 7, 0),

    flag(&R::binnedImportDefault, 17901, "Files", "Binned Format File Import Default ", 0, 0),
    flag(&R::fitsUnsignedInteger, 17109, "Files", "Unsigned Integer Format", 1, 0),
    flag(&R::save16BitTiff, 17290, "Files", "Save as 16 bit Tiff format", 2, 0),
    {17122, K::ReadOnlyNumber, "Files", "Last Num", 6, 0, nullptr, &R::lastAutosaveNumber},

    choice(&R::starMaskRadius, kStarMaskRadii[0], 17123, "Star Mask Size", "7 Pixels", 0, 0),
    choice(&R::starMaskRadius, kStarMaskRadii[1], 17124, "Star Mask Size", "8  Pixels", 0, 1),
    choice(&R::starMaskRadius, kStarMaskRadii[2], 17125, "Star Mask Size", "9  Pixels", 1, 0),
    choice(&R::starMaskRadius, kStarMaskRadii[3], 17126, "Star Mask Size", "11 Pixels", 1, 1),
    choice(&R::starMaskRadius, kStarMaskRadii[4], 17127, "Star Mask Size", "13 Pixels", 2, 0),
    choice(&R::starMaskRadius, kStarMaskRadii[5], 17128, "Star Mask Size", "15 Pixels", 2, 1),

    background<WindowBackground::Red>(17114, "Red", 0),
    background<WindowBackground::LightGrey>(17115, "Lt Gray", 1),
    background<WindowBackground::Grey>(17116, "Gray", 2),

    choice<&R::driveMethod, DriveMethod::None>(17151, "Telescope Drive", "None", 0, 0),
    choice<&R::driveMethod, DriveMethod::Lx200>(17152, "Telescope Drive", "Meade LX200 (Tm)", 1, 0),
    choice<&R::driveMethod, DriveMethod::GuidePort>(17153, "Telescope Drive", "Via Control Box", 2, 0),
    comPort<1>(17129, "Com 1", 0),
    comPort<2>(17130, "Com 2", 1),
    flag(&R::directionChangeDelay, 17143, "Telescope Drive", "70ms delay between direction changes", 3, 0),
    swapDirections<0, GuideDirection::South>(17144, "Swap n/s direction", 0),
    swapDirections<2, GuideDirection::West>(17145, "Swap e/w direction", 1),

    {17168, K::Check, "AO Unit", "AO Unit Available", 0, 0, nullptr, nullptr, 0, 0,
     [](const R& r) { return r.aoUnitAvailable; },
     [](R& r) {
         // Turning the unit on also sets the guiding mode to the AO unit; turning it off leaves
         // the guiding mode as it was.
         r.aoUnitAvailable = !r.aoUnitAvailable;
         if (r.aoUnitAvailable) r.guidingMode = GuidingMode::AoUnit;
     }},
    flag(&R::selectHalfRate, 17170, "AO Unit", "Select half rate", 0, 1),
    {17169, K::Number, "AO Unit", "PC Com Port", 1, 0, nullptr, nullptr, 0, 0, nullptr, nullptr,
     [](const R& r) { return r.aoComPortIndex + 1; },
     [](R& r, int v) {
         // The port is shown one-based and stored zero-based: "3" stores index 2, while 0 or 8 are
         // refused and leave the index alone. Because this control has a take callback, its cap of
         // 0 is never applied.
         if (v < 1 || v > 7) return false;
         r.aoComPortIndex = static_cast<std::int16_t>(v - 1);
         return true;
     }},
    };
    addTrainingGroup(controls, "Main Camera Training", 17186, 17135,
                     {&R::mainTrainingTime, &R::raPixelsPerSec, &R::decPixelsPerSec, &R::raBacklash, &R::decBacklash,
                      &R::raHysteresis, &R::decHysteresis});
    addTrainingGroup(controls, "Guide Camera Training", 17190, 17180,
                     {&R::guideTrainingTime, &R::guideRaPixelsPerSec, &R::guideDecPixelsPerSec, &R::guideRaBacklash,
                      &R::guideDecBacklash, &R::guideRaHysteresis, &R::guideDecHysteresis});
    // The guiding group is appended after both training groups, so it follows them in the table
    // and in read-back order.
    controls.insert(controls.end(), {
    flag(&R::ignoreDrift, 17142, "Guiding", "Ignore drift less than:-", 0, 0),
    choice(&R::minimumDrift, kMinimumDrifts[0], 17171, "Guiding", "1.0 pixel", 1, 0),
    choice(&R::minimumDrift, kMinimumDrifts[1], 17172, "Guiding", "0.8 pixel", 1, 1),
    choice(&R::minimumDrift, kMinimumDrifts[2], 17173, "Guiding", "0.5 pixel", 2, 0),
    choice(&R::minimumDrift, kMinimumDrifts[3], 17174, "Guiding", "0.2 pixel", 2, 1),
    flag(&R::noNorthCorrections, 17175, "Guiding", "Turn off North Corrections", 3, 0),
    flag(&R::noSouthCorrections, 17176, "Guiding", "Turn off South Corrections", 3, 1),
    });
    return controls;
}

// Made once; the table is constant data of the program, not state.
const std::vector<DefaultsControl>& controlTable() {
    // A function-local static is built on first use, only once even under concurrent calls, and
    // never changed afterwards, so pointers from defaultsControl stay valid for the whole run.
    static const std::vector<DefaultsControl> controls = makeControls();
    return controls;
}

}  // namespace

std::span<const DefaultsControl> defaultsControls() { return controlTable(); }

const DefaultsControl* defaultsControl(int id) {
    // A linear search that returns the first entry with the id, or null for an unknown id, which
    // ProgramDefaults treats as unticked, empty or refused.
    for (const DefaultsControl& c : controlTable())
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace vesperin

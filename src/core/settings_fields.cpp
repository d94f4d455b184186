/*
 * Builds the table of all 96 settings-file fields from nested helpers that each take a
 * SettingsField by value, set one more property and return it, so a row reads as options wrapped
 * around a base made by f. The table's order is the file's byte order, which load, save and the
 * listing all follow. inRange tests a loaded Int16 against a row's choice list or bounds.
 * settingsFieldText renders a row's value in a record: by encoding for map slots, filter names and
 * colour, and by the member's type for everything else.
 */
#include "core/settings_fields.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/settings_letters.h"

namespace vesperin {

namespace {

using R = SettingsRecord;
using E = Encoding;

// Only the six identifying properties are set; every other property keeps its default: no range
// rule, no short-read warning, slot 0, not an exposure field and no save cap.
SettingsField f(int n, int off, int w, E e, const char* name, FieldMember m) {
    return SettingsField{n, off, w, e, name, m};
}
// Builders take and return the field by value, so they nest in any order, as in warn(reset(f(...),
// -11, 11)).
SettingsField warn(SettingsField s) {
    s.warnOnShortRead = true;
    return s;
}
// Sets bounds only; choices stays empty, so inRange compares against low and high.
SettingsField range(SettingsField s, RangeRule rule, int low, int high) {
    s.rangeRule = rule;
    s.low = low;
    s.high = high;
    return s;
}
SettingsField reset(SettingsField s, int low, int high) { return range(s, RangeRule::Reset, low, high); }
// A choice list overrides low and high, which stay 0, because inRange checks choices first. The
// span points at the array passed in, here the namespace-scope constants of settings_choices.h,
// which last as long as the table.
template <std::size_t N>
SettingsField oneOf(SettingsField s, const std::array<std::int16_t, N>& choices) {
    s.rangeRule = RangeRule::Reset;
    s.choices = choices;
    return s;
}
// Cards always raise the short-read warning, and the prefix is what the encoder writes before the
// text.
SettingsField card(int n, int off, int w, E e, const char* name, std::string R::*m, const char* prefix) {
    SettingsField s = f(n, off, w, e, name, m);
    s.cardPrefix = prefix;
    s.warnOnShortRead = true;
    return s;
}
// Marks fields 67 to 73: the load reads them but keeps their values only when field 66, read just
// before, is on.
SettingsField exposure(SettingsField s) {
    s.exposureGroup = true;
    return s;
}
// A value of 50 or more in the record is saved as the cap, so with cap 10 a value of 60 is written
// as 10, and field 57's cap writes 0 instead. Values below 50 are written unchanged.
SettingsField cap(SettingsField s, int value) {
    s.saveCapValue = value;
    return s;
}
// Picks which entry of a four-direction map a one-letter row reads and writes, 0 to 3 in the map's
// order.
SettingsField slot(SettingsField s, int index) {
    s.slot = index;
    return s;
}

// Each row starts where the previous one ends: field 1 at bytes 0-1, field 26 at 34-113, field 96
// at 1343, with no gaps. Row order is also decode order, which field 66 relies on because it gates
// the seven rows after it. Rows 82-85 and 89-92 each share one map member and differ only in slot.
const std::array<SettingsField, 96> kFields = {
    warn(f(1, 0, 2, E::Int16, "Last autosave number", &R::lastAutosaveNumber)),
    warn(reset(f(2, 2, 2, E::Int16, "Hours between PC clock and UT", &R::hoursToUt), -11, 11)),
    warn(f(3, 4, 1, E::Flag, "Light Pollution Correction", &R::lightPollutionCorrection)),
    f(4, 5, 1, E::Flag, "Line Offset", &R::lineOffset),
    warn(f(5, 6, 1, E::Flag, "Pixel Offset", &R::pixelOffset)),
    warn(f(6, 7, 1, E::FastInterface, "Interface mode", &R::fastInterface)),
    warn(reset(f(7, 8, 2, E::Int16, "Camera readout option", &R::cameraReadoutOption), 0, 3)),
    warn(oneOf(f(8, 10, 2, E::Int16, "Star Mask Size", &R::starMaskRadius), kStarMaskRadii)),
    f(9, 12, 1, E::Flag, "Apply Anti-Alias", &R::applyAntiAlias),
    warn(f(10, 13, 1, E::Flag, "Apply Weak Stretch", &R::weakStretch)),
    warn(f(11, 14, 1, E::Flag, "Apply Strong Stretch", &R::strongStretch)),
    warn(f(12, 15, 1, E::Flag, "IR Filter Used?", &R::irFilterUsed)),
    warn(reset(f(13, 16, 2, E::Int16, "Colour saturation", &R::colourSaturation), 1, 9)),
    warn(reset(f(14, 18, 2, E::Int16, "Camera readout choice", &R::cameraReadoutChoice), 1, 3)),
    warn(f(15, 20, 1, E::Colour, "Window background", &R::windowBackground)),
    f(16, 21, 1, E::Digit, "1 sec delay when focussing", &R::focusDelay),
    warn(f(17, 22, 1, E::Flag, "Auto Stretch - User", &R::userAutoStretch)),
    warn(range(f(18, 23, 2, E::Int16, "Auto Stretch - User value", &R::userAutoStretchValue), RangeRule::Rewrite, 1, 36)),
    warn(f(19, 25, 1, E::Flag, "High Pass Low Power", &R::colourHighPassLowPower)),
    warn(f(20, 26, 1, E::Yn, "Unsharp Mask", &R::colourUnsharpMask)),
    warn(range(f(21, 27, 2, E::Int16, "Unsharp mask dia.", &R::unsharpDiameter), RangeRule::Rewrite, 1, 6)),
    warn(range(f(22, 29, 2, E::Int16, "Unsharp mask power", &R::unsharpPower), RangeRule::Rewrite, 1, 6)),
    f(23, 31, 1, E::Yn, "Remove Background", &R::colourRemoveBackground),
    f(24, 32, 1, E::Yn, "Disable Interrupts during download", &R::disableInterruptsDuringDownload),
    f(25, 33, 1, E::Flag, "Second interface mode", &R::secondInterfaceMode),
    card(26, 34, 80, E::Card, "FITS OBJECT", &R::fitsObject, "OBJECT  = '"),
    card(27, 114, 80, E::Card, "FITS TELESCOP", &R::fitsTelescope, "TELESCOP= '"),
    card(28, 194, 80, E::Card, "FITS INSTRUME", &R::fitsInstrument, "INSTRUME= '"),
    card(29, 274, 80, E::Card, "FITS OBSERVER", &R::fitsObserver, "OBSERVER= '"),
    card(30, 354, 80, E::Card, "FITS ORIGIN", &R::fitsOrigin, "ORIGIN  = '"),
    card(31, 434, 320, E::FourCards, "FITS HISTORY", &R::fitsHistory, "HISTORY = '"),
    card(32, 754, 320, E::FourCards, "FITS COMMENT", &R::fitsComment, "COMMENT = '"),
    warn(f(33, 1074, 1, E::Flag, "Colour weight", &R::colourWeight)),
    f(34, 1075, 2, E::ComPort, "PC COM port", &R::comPortNumber),
    oneOf(f(35, 1077, 2, E::Int16, "Main camera training time", &R::mainTrainingTime), kTrainingTimes),
    reset(f(36, 1079, 2, E::Int16, "RA pixels per sec", &R::raPixelsPerSec), 1, 32767),
    reset(f(37, 1081, 2, E::Int16, "Dec pixels per sec", &R::decPixelsPerSec), 1, 32767),
    range(f(38, 1083, 2, E::Int16, "RA Backlash", &R::raBacklash), RangeRule::Rewrite, 0, 20),
    range(f(39, 1085, 2, E::Int16, "Dec Backlash", &R::decBacklash), RangeRule::Rewrite, 0, 20),
    f(40, 1087, 1, E::Digit, "Ignore drift less than:-", &R::ignoreDrift),
    f(41, 1088, 1, E::Drive, "Telescope drive method", &R::driveMethod),
    reset(f(42, 1089, 2, E::Int16, "Hysteresis in RA (0-10)", &R::raHysteresis), 0, 10),
    reset(f(43, 1091, 2, E::Int16, "Hysteresis in Dec (0-20)", &R::decHysteresis), 0, 20),
    f(44, 1093, 4, E::Letters4, "Direction letters", &R::serialDirections),
    f(45, 1097, 1, E::Flag, "Beep after Exposure ends", &R::beepAfterExposure),
    f(46, 1098, 1, E::Flag, "70ms delay between direction changes", &R::directionChangeDelay),
    f(47, 1099, 1, E::Flag, "Camera control option", &R::cameraControlOption),
    f(48, 1100, 1, E::Flag, "Use PC COM port", &R::usePcComPort),
    f(49, 1101, 1, E::Flag, "Interlaced Images Smoothing", &R::interlacedSmoothing),
    f(50, 1102, 1, E::Flag, "Colour Smoothing Filter", &R::colourSmoothingFilter),
    f(51, 1103, 1, E::Flag, "Binned Format File Import Default", &R::binnedImportDefault),
    f(52, 1104, 1, E::Flag, "Show USB Debug Info", &R::showUsbDebugInfo),
    f(53, 1105, 100, E::Text100, "Autosave Directory", &R::autosaveDirectoryField),
    cap(reset(f(54, 1205, 2, E::Int16, "Guide camera RA pixels per sec", &R::guideRaPixelsPerSec), 1, 49), 10),
    cap(reset(f(55, 1207, 2, E::Int16, "Guide camera Dec pixels per sec", &R::guideDecPixelsPerSec), 1, 49), 10),
    cap(range(f(56, 1209, 2, E::Int16, "Guide camera RA backlash", &R::guideRaBacklash), RangeRule::Rewrite, 0, 30), 10),
    cap(range(f(57, 1211, 2, E::Int16, "Guide camera Dec backlash", &R::guideDecBacklash), RangeRule::Rewrite, 0, 30), 0),
    cap(reset(f(58, 1213, 2, E::Int16, "Guide camera hysteresis in RA", &R::guideRaHysteresis), 0, 10), 10),
    cap(reset(f(59, 1215, 2, E::Int16, "Guide camera hysteresis in Dec", &R::guideDecHysteresis), 0, 20), 10),
    f(60, 1217, 1, E::Flag, "Ignore Backlash", &R::ignoreBacklash),
    f(61, 1218, 1, E::Flag, "Guider option 2", &R::guiderOption2),
    f(62, 1219, 2, E::Real16, "Guider RA angle", &R::guiderRaAngle),
    f(63, 1221, 1, E::Flag, "Ignore RA Angle", &R::ignoreRaAngle),
    f(64, 1222, 2, E::Int16, "Camera control parameter", &R::cameraControlParameter),
    f(65, 1224, 80, E::FilterNames, "Filter names", std::monostate{}),
    f(66, 1304, 1, E::Flag, "Apply exposure settings on load", &R::applyExposureSettings),
    exposure(reset(f(67, 1305, 2, E::Int16, "Exposure time count", &R::exposureCount), 0, 32767)),
    exposure(reset(f(68, 1307, 2, E::Int16, "Delay between exposures (mins)", &R::delayBetweenExposures), 0, 20)),
    exposure(f(69, 1309, 1, E::Unit, "Exposure time unit", &R::exposureUnit)),
    exposure(f(70, 1310, 1, E::Flag, "Delay before exposure", &R::delayBeforeExposure)),
    exposure(f(71, 1311, 1, E::Flag, "Continuous Mode", &R::continuousMode)),
    exposure(f(72, 1312, 1, E::Flag, "Auto Save Image", &R::autoSaveImage)),
    exposure(f(73, 1313, 1, E::Flag, "Auto-Remove Dark Frame", &R::autoRemoveDark)),
    f(74, 1314, 1, E::Flag, "Ignore VID/PID", &R::ignoreVidPid),
    cap(reset(f(75, 1315, 2, E::Int16, "AO gain first pair x", &R::aoGainX1), 1, 49), 10),
    cap(reset(f(76, 1317, 2, E::Int16, "AO gain first pair y", &R::aoGainY1), 1, 49), 10),
    cap(reset(f(77, 1319, 2, E::Int16, "AO gain second pair x", &R::aoGainX2), 1, 49), 10),
    cap(reset(f(78, 1321, 2, E::Int16, "AO gain second pair y", &R::aoGainY2), 1, 49), 10),
    f(79, 1323, 1, E::Flag, "AO option", &R::aoOption),
    reset(f(80, 1324, 2, E::Int16, "Serial route", &R::serialRoute), 0, 3),
    f(81, 1326, 1, E::Guiding, "Guiding mode", &R::guidingMode),
    slot(f(82, 1327, 1, E::Direction, "Guide-port direction letter 1", &R::guidePortDirections), 0),
    slot(f(83, 1328, 1, E::Direction, "Guide-port direction letter 2", &R::guidePortDirections), 1),
    slot(f(84, 1329, 1, E::Direction, "Guide-port direction letter 3", &R::guidePortDirections), 2),
    slot(f(85, 1330, 1, E::Direction, "Guide-port direction letter 4", &R::guidePortDirections), 3),
    f(86, 1331, 1, E::Flag, "AO Unit Available", &R::aoUnitAvailable),
    f(87, 1332, 1, E::Flag, "Select half rate", &R::selectHalfRate),
    reset(f(88, 1333, 2, E::Int16, "AO unit COM port index", &R::aoComPortIndex), 0, 6),
    slot(f(89, 1335, 1, E::AoMount, "AO direction letter 1", &R::aoMountDirections), 0),
    slot(f(90, 1336, 1, E::AoMount, "AO direction letter 2", &R::aoMountDirections), 1),
    slot(f(91, 1337, 1, E::AoMount, "AO direction letter 3", &R::aoMountDirections), 2),
    slot(f(92, 1338, 1, E::AoMount, "AO direction letter 4", &R::aoMountDirections), 3),
    f(93, 1339, 1, E::Flag, "Turn off North Corrections", &R::noNorthCorrections),
    f(94, 1340, 1, E::Flag, "Turn off South Corrections", &R::noSouthCorrections),
    oneOf(f(95, 1341, 2, E::Int16, "Minimum drift to correct", &R::minimumDrift), kMinimumDrifts),
    f(96, 1343, 1, E::Flag, "Save as 16 bit Tiff format", &R::save16BitTiff),
};

// Wraps text in double quotes, as it is, for the listing.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
// Shows one character inside single quotes, so 'n' is three characters long.
std::string letter(char c) { return std::string("'") + c + "'"; }

}  // namespace

// A view of the static table, valid for the program's whole run.
std::span<const SettingsField> settingsFields() { return kFields; }

bool inRange(const SettingsField& field, int value) {
    // Rows without a rule accept any value, so their Int16 is stored exactly as read.
    if (field.rangeRule == RangeRule::None) return true;
    // A choice list wins over bounds: a star mask size of 10 is refused because it is not among 7,
    // 8, 9, 11, 13 and 15.
    if (!field.choices.empty())
        return std::find(field.choices.begin(), field.choices.end(), value) != field.choices.end();
    // Bounds are inclusive: hours to UT accepts -11 through 11, so 12 fails and the load resets
    // it.
    return value >= field.low && value <= field.high;
}

std::string settingsFieldText(const SettingsField& field, const SettingsRecord& r) {
    // Encodings whose member is a map, one slot of a map, no member at all, or a colour needing
    // its RGB are rendered here, before the generic path.
    switch (field.encoding) {
        case E::Letters4: {
            std::string letters;
            // All four entries of the serial map as their letters, inside one pair of double
            // quotes.
            for (GuideDirection d : r.serialDirections) letters += directionLetter(d);
            return quoted(letters);
        }
        // The row's slot picks the map entry, shown as a direction letter in single quotes;
        // AoMount does the same with the AO unit's letters.
        case E::Direction: return letter(directionLetter(r.guidePortDirections[static_cast<std::size_t>(field.slot)]));
        case E::AoMount: return letter(aoMountLetter(r.aoMountDirections[static_cast<std::size_t>(field.slot)]));
        case E::FilterNames: {
            std::string out;
            // Each name is quoted and joined with a comma and a space; an empty name still shows
            // as two quotes.
            for (std::size_t i = 0; i < r.filterNames.size(); ++i) out += (i ? ", " : "") + quoted(r.filterNames[i]);
            return out;
        }
        case E::Colour: {
            char buf[64];
            // The stored letter, followed by the RGB triple derived from it.
            std::snprintf(buf, sizeof buf, "'%c' (%d, %d, %d)", letterOf(r.windowBackground), r.backgroundColour.red,
                          r.backgroundColour.green, r.backgroundColour.blue);
            return buf;
        }
        default: break;
    }
    // Every other row is rendered by its member's type. Field 65, the only row with no member, is
    // caught above, so the monostate branch serves only as a fallback.
    return std::visit(
        [&](auto m) -> std::string {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return "";
            } else {
                // A reference through the member pointer; V is the member's own type, which picks
                // the branch below.
                const auto& v = r.*m;
                using V = std::decay_t<decltype(v)>;
                // Flags show as on or off whatever byte encoding they use, so Flag, Yn and Digit
                // rows look alike in the listing.
                if constexpr (std::is_same_v<V, bool>) return v ? "on" : "off";
                else if constexpr (std::is_enum_v<V>) return letter(letterOf(v));
                else if constexpr (std::is_same_v<V, std::string>) return quoted(v);
                else if constexpr (std::is_same_v<V, DirectionMap>) return "";
                else if constexpr (std::is_same_v<V, double>) {
                    char buf[32];
                    // %g drops trailing zeros: a guider RA angle of 12 prints as 12, and 12.5 as
                    // 12.5.
                    std::snprintf(buf, sizeof buf, "%g", v);
                    return buf;
                } else return std::to_string(v);
            }
        },
        field.member);
}

}  // namespace vesperin

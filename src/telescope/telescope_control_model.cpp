/*
 * Turns the telescope dialogs' input into mount operations on the shared link. Text fields are
 * parsed by readDialogInteger and range-checked before any GoTo, and out-of-range input shows a
 * message and returns Refused without sending anything. Arrow bars start a move on their first
 * event and stop it on End, and the link's moving flags make the repeats of a held arrow do
 * nothing. The radio buttons only set the rate and focus speed kept in the link, which the next
 * manual move or focus start sends. open prepares the link once, loading the settings first.
 */
#include "telescope/telescope_control_model.h"

#include <cctype>

#include "core/messages.h"
#include "core/settings_file.h"

namespace vesperin {

DialogInteger readDialogInteger(std::string_view text) {
    DialogInteger r;
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return r;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return r;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so "2147483648" is rejected before it could be narrowed to
        // int.
        if (value > 0x7FFFFFFF) return r;  // too large for the field: not a number
    }
    // The sign is kept apart from the value so that "-0" differs from "0": it gives negative true
    // and value 0.
    r.negative = negative;
    r.value = static_cast<int>(negative ? -value : value);
    return r;
}

std::optional<LibraryTarget> chooseLibraryTarget(int messier, int cngc) {
    // Messier wins when both numbers are in range; CNGC is used only when the Messier number is
    // out of range, as with 0.
    if (messier >= 1 && messier <= kHighestMessier) return LibraryTarget{LibraryKind::Messier, messier};
    if (cngc >= 1 && cngc <= kHighestCngc) return LibraryTarget{LibraryKind::Cngc, cngc};
    return std::nullopt;
}

std::optional<CoordinateTarget> chooseCoordinates(const CoordinateFields& f) {
    const DialogInteger h = readDialogInteger(f.raHours), m = readDialogInteger(f.raMinutes);
    const DialogInteger d = readDialogInteger(f.decDegrees), dm = readDialogInteger(f.decMinutes);
    // Worked: the accepted ranges are hours 0 to 23, minutes 0 to 59 and degrees -89 to 89; "-0"
    // degrees with "30" minutes passes with decNegative set.
    if (h.value < 0 || h.value >= 24 || m.value < 0 || m.value >= 60) return std::nullopt;
    if (d.value < -89 || d.value >= 90 || dm.value < 0 || dm.value >= 60) return std::nullopt;
    return CoordinateTarget{h.value, m.value, d.negative, d.value, dm.value};
}

TelescopeControlModel::Dialog TelescopeControlModel::open() {
    // Runs once per link; later opens only choose the dialog.
    if (!link_.prepared) {
        CoreWorkspace& ws = link_.ws;
        if (loadSettings(ws.settings, ws.platform) != SettingsResult::Ok) {
            showMessage(ws.platform.messenger, msg::kSettingsNotLoaded);
            // After a failed load, the settings held in memory are saved once the message has been
            // shown.
            saveSettings(ws.settings, ws.platform);
        }
        prepareLink(link_, ws.settings);
        link_.prepared = true;
    }
    return link_.config.drive == DriveMethod::GuidePort ? Dialog::GuidePort : Dialog::Lx200;
}

GoToOutcome TelescopeControlModel::refuse(const char* text, const char* caption) {
    // Shows the text under its caption and returns Refused with a default SlewOutcome; nothing is
    // sent to the mount.
    link_.ws.platform.messenger.show({text, caption});
    return {GoToStatus::Refused, {}};
}

GoToOutcome TelescopeControlModel::sent(const SlewOutcome& slew) {
    // The slew result is kept only when the transfer succeeded; otherwise it stays at the '0' the
    // GoTo set.
    if (slew.result == ScopeResult::Ok) slewResult_ = slew.slewResult;
    return {GoToStatus::Sent, slew};
}

GoToOutcome TelescopeControlModel::goToObject(std::string_view messierText, std::string_view cngcText) {
    slewResult_ = '0';
    const auto target = chooseLibraryTarget(readDialogInteger(messierText).value, readDialogInteger(cngcText).value);
    if (!target) return refuse(kObjectOutOfRangeText, kObjectOutOfRangeCaption);
    return sent(libraryGoTo(link_, target->kind, target->number));
}

GoToOutcome TelescopeControlModel::goToPlanet(int controlId) {
    slewResult_ = '0';
    // The planet's star-list number comes from kPlanetButtons; an id not in the table returns
    // Refused without a message.
    for (const PlanetButton& p : kPlanetButtons)
        if (p.controlId == controlId) return sent(libraryGoTo(link_, LibraryKind::Star, p.number));
    return {GoToStatus::Refused, {}};
}

GoToOutcome TelescopeControlModel::goToCoordinates(const CoordinateFields& fields) {
    slewResult_ = '0';
    const auto target = chooseCoordinates(fields);
    if (!target) return refuse(kInvalidCoordinatesText, kInvalidCoordinatesCaption);
    return sent(coordinateGoTo(link_, *target));
}

ScopeResult TelescopeControlModel::arrow(int barId, ArrowEvent event) {
    const bool back = event == ArrowEvent::LineBack;
    if (barId == scopeid::kFocusBar) {
        if (event == ArrowEvent::End) {
            if (!link_.focusMoving) return ScopeResult::Ok;
            link_.focusMoving = false;
            return focusStop(link_);
        }
        if (link_.focusMoving) return ScopeResult::Ok;  // the arrow's repeats while held
        // LineBack moves the focuser in; any other event except End moves it out.
        link_.commands.focusDirection = back ? FocusDirection::In : FocusDirection::Out;
        const ScopeResult r = focusStart(link_);
        // Marked as moving only on success, so a failed start lets the next arrow event try again.
        link_.focusMoving = r == ScopeResult::Ok;
        return r;
    }
    if (barId != scopeid::kEastWestBar && barId != scopeid::kNorthSouthBar) return ScopeResult::Ok;
    if (event == ArrowEvent::End) return link_.moving ? stopAll(link_) : ScopeResult::Ok;
    if (link_.moving) return ScopeResult::Ok;
    // On the east-west bar LineBack is west and other events east; on the north-south bar LineBack
    // is north and other events south.
    if (barId == scopeid::kEastWestBar)
        link_.commands.move = back ? GuideDirection::West : GuideDirection::East;
    else
        link_.commands.move = back ? GuideDirection::North : GuideDirection::South;
    const ScopeResult r = manualMoveStart(link_);
    link_.moving = r == ScopeResult::Ok;
    return r;
}

ScopeResult TelescopeControlModel::guidePortArrow(int barId, ArrowEvent event) {
    if (barId != scopeid::kLeftRightBar && barId != scopeid::kUpDownBar) return ScopeResult::Ok;
    if (event == ArrowEvent::End) {
        if (!link_.moving) return ScopeResult::Ok;
        link_.moving = false;
        return stopGuidePort(link_);
    }
    if (link_.moving) return ScopeResult::Ok;
    // The direction map in the settings' order north, south, east, west:
    // +x is its third entry, -x the fourth, +y the first, -y the second.
    const DirectionMap& map = link_.ws.settings.serialDirections;
    const bool back = event == ArrowEvent::LineBack;
    // Each bar is tied to fixed slots of the settings' map, so changing the map changes which
    // relay each arrow closes.
    const GuideDirection d = barId == scopeid::kLeftRightBar ? (back ? map[3] : map[2]) : (back ? map[0] : map[1]);
    const ScopeResult r = startGuidePortMove(link_, d);
    link_.moving = r == ScopeResult::Ok;
    return r;
}

void TelescopeControlModel::selectRadio(int controlId) {
    // Ids other than the four rates and two focus speeds are ignored and leave both settings as
    // they were.
    switch (controlId) {
        case scopeid::kSlew:
            link_.commands.rate = Lx200Rate::Slew;
            break;
        case scopeid::kFind:
            link_.commands.rate = Lx200Rate::Find;
            break;
        case scopeid::kCentre:
            link_.commands.rate = Lx200Rate::Centre;
            break;
        case scopeid::kGuide:
            link_.commands.rate = Lx200Rate::Guide;
            break;
        case scopeid::kFocusFast:
            link_.commands.focusSpeed = FocusSpeed::Fast;
            break;
        case scopeid::kFocusSlow:
            link_.commands.focusSpeed = FocusSpeed::Slow;
            break;
        default:
            break;
    }
}

int TelescopeControlModel::checkedRateRadio() const {
    switch (link_.commands.rate) {
        case Lx200Rate::Slew:
            return scopeid::kSlew;
        case Lx200Rate::Find:
            return scopeid::kFind;
        case Lx200Rate::Centre:
            return scopeid::kCentre;
        case Lx200Rate::Guide:
            return scopeid::kGuide;
    }
    // Reached only for a rate outside the enum; the Guide radio is then shown checked.
    return scopeid::kGuide;
}

int TelescopeControlModel::checkedFocusRadio() const {
    return link_.commands.focusSpeed == FocusSpeed::Fast ? scopeid::kFocusFast : scopeid::kFocusSlow;
}

void TelescopeControlModel::showHelp() {
    // Help is only shown as a message under its own caption; no link state changes.
    link_.ws.platform.messenger.show({kTelescopeHelpText, kTelescopeHelpCaption});
}

}  // namespace vesperin

#include "core/program_defaults.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/messages.h"
#include "core/paths.h"

namespace vesperin {

namespace {

struct Choice {
    int id;
    int value;
};
constexpr Choice kMaskSizes[] = {{17123, 7}, {17124, 8}, {17125, 9}, {17126, 11}, {17127, 13}, {17128, 15}};
constexpr Choice kMainTraining[] = {{17186, 1}, {17187, 2}, {17188, 4}, {17189, 8}};
constexpr Choice kGuideTraining[] = {{17190, 1}, {17191, 2}, {17192, 4}, {17193, 8}};
constexpr Choice kDrift[] = {{17171, 1000}, {17172, 800}, {17173, 500}, {17174, 200}};
constexpr Choice kBackground[] = {{17114, 'r'}, {17115, 'l'}, {17116, 'g'}};
constexpr Choice kDrive[] = {{17151, 'n'}, {17152, 'l'}, {17153, 'b'}};

template <std::size_t N>
const Choice* find(const Choice (&choices)[N], int id) {
    for (const Choice& c : choices)
        if (c.id == id) return &c;
    return nullptr;
}

const std::array<int, 12> kNumberIds = {17135, 17136, 17137, 17138, 17139, 17140,
                                        17180, 17181, 17182, 17183, 17184, 17185};

bool isBacklashField(int id) { return id == 17137 || id == 17138 || id == 17182 || id == 17183; }

}  // namespace

const std::array<int, 12>& ProgramDefaults::numberFieldIds() { return kNumberIds; }

bool ProgramDefaults::isCheckOrRadio(int id) {
    static constexpr int kChecks[] = {17102, 17103, 17113, 17117, 17108, 17901, 17900, 17109, 17148, 17194,
                                      17142, 17143, 17175, 17176, 17144, 17145, 17129, 17130, 17168, 17170, 17290};
    if (std::find(std::begin(kChecks), std::end(kChecks), id) != std::end(kChecks)) return true;
    return find(kMaskSizes, id) || find(kMainTraining, id) || find(kGuideTraining, id) || find(kDrift, id) ||
           find(kBackground, id) || find(kDrive, id);
}

bool ProgramDefaults::checked(int id) const {
    const SettingsRecord& r = r_;
    if (auto c = find(kMaskSizes, id)) return r.starMaskRadius == c->value;
    if (auto c = find(kMainTraining, id)) return r.mainTrainingTime == c->value;
    if (auto c = find(kGuideTraining, id)) return r.guideTrainingTime == c->value;
    if (auto c = find(kDrift, id)) return r.minimumDrift == c->value;
    if (auto c = find(kBackground, id)) return r.backgroundColourLetter == c->value;
    if (auto c = find(kDrive, id)) return r.driveMethod == c->value;
    switch (id) {
        case 17102: return r.pixelOffset;
        case 17103: return r.lineOffset;
        case 17113: return r.focusDelay;
        case 17117: return r.disableInterruptsDuringDownload;
        case 17108: return r.beepAfterExposure;
        case 17901: return r.binnedImportDefault;
        case 17900: return r.showUsbDebugInfo;
        case 17109: return r.fitsUnsignedInteger;
        case 17148: return r.interlacedSmoothing;
        case 17194: return r.ignoreVidPid;
        case 17142: return r.ignoreDrift;
        case 17143: return r.directionChangeDelay;
        case 17175: return r.noNorthCorrections;
        case 17176: return r.noSouthCorrections;
        case 17144: return r.directionLetters[0] == 's';
        case 17145: return r.directionLetters[2] == 'w';
        case 17129: return r.usePcComPort && r.comPort == '1';
        case 17130: return r.usePcComPort && r.comPort == '2';
        case 17168: return r.aoUnitAvailable;
        case 17170: return r.selectHalfRate;
        case 17290: return r.save16BitTiff;
        default: return false;
    }
}

void ProgramDefaults::click(int id) {
    SettingsRecord& r = r_;
    if (auto c = find(kMaskSizes, id)) r.starMaskRadius = static_cast<std::int16_t>(c->value);
    else if (auto c = find(kMainTraining, id)) r.mainTrainingTime = static_cast<std::int16_t>(c->value);
    else if (auto c = find(kGuideTraining, id)) r.guideTrainingTime = static_cast<std::int16_t>(c->value);
    else if (auto c = find(kDrift, id)) r.minimumDrift = static_cast<std::int16_t>(c->value);
    else if (auto c = find(kDrive, id)) r.driveMethod = static_cast<char>(c->value);
    else if (auto c = find(kBackground, id)) {
        r.backgroundColourLetter = static_cast<char>(c->value);
        r.backgroundColour = backgroundColourFor(r.backgroundColourLetter);
        r.backgroundChanged = true;
    } else {
        switch (id) {
            case 17102: r.pixelOffset = !r.pixelOffset; break;
            case 17103: r.lineOffset = !r.lineOffset; break;
            case 17113: r.focusDelay = !r.focusDelay; break;
            case 17117: r.disableInterruptsDuringDownload = !r.disableInterruptsDuringDownload; break;
            case 17108: r.beepAfterExposure = !r.beepAfterExposure; break;
            case 17901: r.binnedImportDefault = !r.binnedImportDefault; break;
            case 17900: r.showUsbDebugInfo = !r.showUsbDebugInfo; break;
            case 17109: r.fitsUnsignedInteger = !r.fitsUnsignedInteger; break;
            case 17148: r.interlacedSmoothing = !r.interlacedSmoothing; break;
            case 17194: r.ignoreVidPid = !r.ignoreVidPid; break;
            case 17142: r.ignoreDrift = !r.ignoreDrift; break;
            case 17143: r.directionChangeDelay = !r.directionChangeDelay; break;
            case 17175: r.noNorthCorrections = !r.noNorthCorrections; break;
            case 17176: r.noSouthCorrections = !r.noSouthCorrections; break;
            case 17144: std::swap(r.directionLetters[0], r.directionLetters[1]); break;
            case 17145: std::swap(r.directionLetters[2], r.directionLetters[3]); break;
            case 17129: r.usePcComPort = true; r.comPort = '1'; break;
            case 17130: r.usePcComPort = true; r.comPort = '2'; break;
            case 17168:
                r.aoUnitAvailable = !r.aoUnitAvailable;
                if (r.aoUnitAvailable) r.guidingModeLetter = 'A';
                break;
            case 17170: r.selectHalfRate = !r.selectHalfRate; break;
            case 17290: r.save16BitTiff = !r.save16BitTiff; break;
            default: break;
        }
    }
}

std::int16_t* ProgramDefaults::numberField(int id) const {
    SettingsRecord& r = r_;
    switch (id) {
        case 17135: return &r.raPixelsPerSec;
        case 17136: return &r.decPixelsPerSec;
        case 17137: return &r.raBacklash;
        case 17138: return &r.decBacklash;
        case 17139: return &r.raHysteresis;
        case 17140: return &r.decHysteresis;
        case 17180: return &r.guideRaPixelsPerSec;
        case 17181: return &r.guideDecPixelsPerSec;
        case 17182: return &r.guideRaBacklash;
        case 17183: return &r.guideDecBacklash;
        case 17184: return &r.guideRaHysteresis;
        case 17185: return &r.guideDecHysteresis;
        default: return nullptr;
    }
}

std::string ProgramDefaults::numberText(int id) const {
    if (id == 17169) return std::to_string(r_.aoComPortIndex + 1);
    if (id == 17122) return std::to_string(r_.lastAutosaveNumber);
    if (const std::int16_t* f = numberField(id)) return std::to_string(*f);
    return {};
}

bool ProgramDefaults::readBackNumber(int id, const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || value < -32768 || value > 32767) return false;
    if (id == 17169) {
        if (value < 1 || value > 7) return false;
        r_.aoComPortIndex = static_cast<std::int16_t>(value - 1);
        return true;
    }
    std::int16_t* f = numberField(id);
    if (!f) return false;
    if (isBacklashField(id) && value > 20) value = 20;
    *f = static_cast<std::int16_t>(value);
    return true;
}

bool ProgramDefaults::setAutosaveDirectory(const std::string& typed) {
    std::string text = typed.substr(0, 79);
    std::string path;
    if (!text.empty() && text[0] == '/') {
        path = text;  // a folder of this machine, taken as it is
    } else if (isDrivePath(text)) {
        if (!platform_.paths.driveExists(text[0])) {
            showMessage(platform_.messenger, msg::kAutosaveDirectoryInvalid);
            return false;
        }
        path = text;
    } else {
        path = std::string("c:") + (text.empty() || (text[0] != '\\' && text[0] != '/') ? "\\" : "") + text;
    }
    std::error_code ec;
    std::filesystem::path host = platform_.paths.map(path);
    bool ok = std::filesystem::is_directory(host, ec);
    if (!ok) ok = std::filesystem::create_directories(host, ec) && !ec;
    if (!ok) {
        showMessage(platform_.messenger, msg::kAutosaveDirectoryInvalid);
        return false;
    }
    r_.autosaveDirectoryField = text.empty() ? std::string() : path;
    r_.autosaveDirectory = text.empty() ? std::string(kDefaultAutosaveDirectory) : path;
    return true;
}

}  // namespace vesperin

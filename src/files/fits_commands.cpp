/*
 * Backs the FITS commands. The date fill for Save as FITS, quick save under a rotating autosave
 * number, and the FITS DETAILS dialog model all edit two records: the FitsFields held with the
 * files state and the SettingsRecord in the workspace. quickSaveFits writes first and only then
 * advances lastAutosaveNumber and saves the settings. So a failed write leaves the number where it
 * was. FitsDetailsModel copies both records into editable texts when it is built, and apply writes
 * them back with each text cut to its card's limit.
 */
#include "files/fits_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "core/messages.h"
#include "core/settings_file.h"
#include "files/autosave_path.h"
#include "files/fits_file.h"
#include "files/unsaved_changes.h"

namespace vesperin {

namespace {

// Cuts to at most n characters; shorter text comes back unchanged.
std::string cut(std::string text, std::size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// "%lf": leading blanks, an optional sign; a text that is no number leaves the value as it was.
void parseReal(const std::string& text, double& value) {
    // std::from_chars accepts neither leading blanks nor a '+', so both are skipped by hand first.
    // For example, " +12.5" gives 12.5.
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == '+') ++p;
    double parsed = 0.0;
    auto [ptr, ec] = std::from_chars(p, end, parsed);
    // Requires at least one character consumed, so "" or "abc" keeps the old value. Trailing text
    // after the number is ignored.
    if (ec == std::errc() && ptr != p) value = parsed;
}

}  // namespace

std::string formatFixed(double value) {
    // A fixed-notation double can need over 300 digits, so the buffer is sized for the largest
    // magnitude. For example, 30 gives "30.000000".
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(text, end) : std::string("0.000000");
}

void fillEmptyDate(FitsFields& fields, std::time_t now) {
    // Ten characters is the length of a full "YYYY-MM-DD" date, so a complete date is kept.
    if (fields.dateObs.size() >= 10) return;
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The century is written as a literal "20" before the year's last two digits. For example,
    // tm_year 124 gives 24, which becomes "2024".
    std::snprintf(text, sizeof text, "20%02d-%02d-%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    fields.dateObs = text;
}

int nextAutosaveNumber(std::int16_t last) {
    // last is read back as unsigned 16 bits, so stored values above 32767 that show as negative
    // count correctly. For example, -7 becomes 65529 and next is 65530, which exceeds
    // kQuickSaveWrapAfter and wraps to 1.
    const int next = static_cast<std::uint16_t>(last) + 1;
    return next > kQuickSaveWrapAfter ? 1 : next;
}

std::string quickSaveMessage(const CoreWorkspace& ws, const FilesState& files) {
    char number[16];
    // "%5d" pads the number to five columns, so 42 shows as "   42" right after the base name.
    std::snprintf(number, sizeof number, "%5d", nextAutosaveNumber(ws.settings.lastAutosaveNumber));
    return ws.settings.autosaveDirectory + "\\" + files.autosaveBaseName + number + ".IMG";
}

void setObservationTime(FitsFields& fields, std::time_t start, std::time_t end) {
    // Halving the difference instead of the sum keeps start + end from overflowing. For example,
    // start 1000 and end 1061 give 1030, since the division truncates.
    const std::time_t middle = start + (end - start) / 2;
    std::tm ut{};
    gmtime_r(&middle, &ut);
    char time[16], date[32];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", ut.tm_hour, ut.tm_min, ut.tm_sec);
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", ut.tm_year + 1900, ut.tm_mon + 1, ut.tm_mday);
    fields.timeObs = cut(time, kFitsTimeChars);
    fields.dateObs = cut(date, kFitsDateChars);
}

std::filesystem::path quickSavePath(const CoreWorkspace& ws, const FilesState& files, int number) {
    // The number is written unpadded here, unlike in quickSaveMessage. Number 42 gives
    // "<base>42.FIT".
    return autosaveFile(ws, files.autosaveBaseName + std::to_string(number) + ".FIT");
}

QuickSaveResult quickSaveFits(CoreWorkspace& ws, FilesState& files) {
    applyTimeZone(ws.settings.hoursToUt);
    // The number is computed but not stored yet, so a failed write below does not use it up.
    const int number = nextAutosaveNumber(ws.settings.lastAutosaveNumber);
    setObservationTime(files.fits, files.exposureStart, files.exposureEnd);
    if (writeFits(ws, files.fits, quickSavePath(ws, files, number), ws.image.colourImage) != FitsWriteResult::Ok) {
        showMessage(ws.platform.messenger, msg::kCannotCreateFile);
        return QuickSaveResult::WriteFailed;
    }
    // Stored back in 16-bit form, so 65529 is held as -7 and is recovered by the unsigned cast in
    // nextAutosaveNumber.
    ws.settings.lastAutosaveNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    markImageSaved(ws, files);
    // By this point the file is written and the in-memory number has advanced. If this save fails,
    // only the settings file on disk keeps the old number.
    if (saveSettings(ws.settings, ws.platform) != SettingsResult::Ok) {
        showMessage(ws.platform.messenger, msg::kSettingsNotSaved);
        return QuickSaveResult::SettingsNotSaved;
    }
    return QuickSaveResult::Ok;
}

FitsDetailsModel::FitsDetailsModel(const CoreWorkspace& ws, const FitsFields& f) {
    const SettingsRecord& s = ws.settings;
    object = s.fitsObject;
    observer = s.fitsObserver;
    date = f.dateObs;
    time = f.timeObs;
    origin = s.fitsOrigin;
    telescope = s.fitsTelescope;
    instrument = s.fitsInstrument;
    comment = s.fitsComment;
    history = s.fitsHistory;
    filter = f.filter;
    focalLength = formatFixed(f.focalLength);
    aperture = formatFixed(f.aperture);
    exposure = formatFixed(f.exposureSeconds);
    unsignedFormat = s.fitsUnsignedInteger;
    // An out-of-range stored offset is shown as 0, so the dialog never starts outside the -11 to
    // 11 range that lineUp and lineDown keep.
    hoursFromUt = (s.hoursToUt < -11 || s.hoursToUt > 11) ? 0 : s.hoursToUt;
    imageFormat = ws.image.binnedFrame ? "Binned" : "High Res";
}

void FitsDetailsModel::lineUp() {
    if (hoursFromUt > -11) --hoursFromUt;
}

void FitsDetailsModel::lineDown() {
    if (hoursFromUt < 11) ++hoursFromUt;
}

void FitsDetailsModel::setHours(int hours) { hoursFromUt = std::clamp(hours, -11, 11); }

void FitsDetailsModel::apply(CoreWorkspace& ws, FitsFields& f) const {
    SettingsRecord& s = ws.settings;
    s.fitsObject = cut(object, kFitsTextChars);
    s.fitsObserver = cut(observer, kFitsTextChars);
    // Date and time go to the fields, not to the settings, so they belong to this image only.
    f.dateObs = cut(date, kFitsDateChars);
    f.timeObs = cut(time, kFitsTimeChars);
    s.fitsOrigin = cut(origin, kFitsTextChars);
    s.fitsTelescope = cut(telescope, kFitsTextChars);
    s.fitsInstrument = cut(instrument, kFitsTextChars);
    s.fitsComment = cut(comment, kFitsLongTextChars);
    s.fitsHistory = cut(history, kFitsLongTextChars);
    f.filter = cut(filter, kFitsTextChars);
    // A text that does not parse leaves the field's previous real unchanged rather than zeroing
    // it.
    parseReal(focalLength, f.focalLength);
    parseReal(aperture, f.aperture);
    parseReal(exposure, f.exposureSeconds);
    s.fitsUnsignedInteger = unsignedFormat;
    s.hoursToUt = static_cast<std::int16_t>(hoursFromUt);
}

}  // namespace vesperin

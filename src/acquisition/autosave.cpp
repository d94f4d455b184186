/*
 * Saves each finished frame under the next autosave number. It shows the saving window, advances
 * the number and stores it in the settings, and stamps the FITS header with the exposure midpoint.
 * It then writes the colour image and saves the settings. The number is stored as a signed 16-bit
 * value but is always read back as unsigned.
 */
#include "acquisition/autosave.h"

#include <cstdio>

#include "core/messages.h"
#include "core/settings_file.h"
#include "files/autosave_path.h"
#include "files/fits_commands.h"
#include "files/fits_file.h"

namespace vesperin {

namespace {

// The "Saving Image" window stays up this long after the save.
inline constexpr std::uint32_t kSavingShownMs = 50;

}  // namespace

int advanceAutosaveNumber(std::int16_t last) {
    // The stored bits are read as unsigned, so a stored -6 becomes 65530, which reaches the wrap
    // limit and gives 1.
    const int number = static_cast<std::uint16_t>(last);
    return number >= kAutosaveWrapAt ? 1 : number + 1;
}

AutosaveOutcome autosaveFrame(AcquisitionParts& parts, AcquisitionView& view) {
    CoreWorkspace& ws = parts.ws;
    FilesState& files = parts.files;
    char text[400];
    std::snprintf(text, sizeof text, "%s\\%s%5d.IMG", ws.settings.autosaveDirectory.c_str(),
                  files.autosaveBaseName.c_str(), static_cast<std::uint16_t>(ws.settings.lastAutosaveNumber) + 1);
    view.openSaving(text);

    const int number = advanceAutosaveNumber(ws.settings.lastAutosaveNumber);
    // The value goes back through uint16 so that numbers above 32767 keep their bits in the int16
    // field.
    ws.settings.lastAutosaveNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    const std::string name = files.autosaveBaseName + std::to_string(number) + ".FIT";

    // The middle of the exposure; it also becomes the start the next frame of
    // the run measures from.
    const std::time_t middle = files.exposureStart + (files.exposureEnd - files.exposureStart) / 2;
    setObservationTime(files.fits, middle, middle);
    files.exposureStart = middle;

    AutosaveOutcome out;
    out.fileText = autosaveFileText(ws, name);
    out.path = autosaveFile(ws, name);
    // A failed write only marks the outcome. The settings are still saved, so the advanced number
    // persists even though no file was written.
    if (writeFits(ws, files.fits, out.path, ws.image.colourImage) != FitsWriteResult::Ok)
        out.result = AutosaveResult::WriteFailed;
    if (saveSettings(ws.settings, ws.platform) != SettingsResult::Ok)
        showMessage(ws.platform.messenger, msg::kSettingsNotSaved);

    // The window stays up briefly, and the failure message comes only after it has closed.
    ws.platform.clock.sleepMs(kSavingShownMs);
    view.closeSaving();
    if (out.result == AutosaveResult::WriteFailed) showMessage(ws.platform.messenger, msg::kCannotCreateFile);
    return out;
}

}  // namespace vesperin

#pragma once
// The FITS commands' engine: the date fill of Save as FITS, the quick save
// under the next autosave number, and the rules of the "FITS DETAILS" dialog.

#include <ctime>
#include <filesystem>
#include <string>

#include "core/core_workspace.h"
#include "files/files_state.h"

namespace vesperin {

inline constexpr int kQuickSaveWrapAfter = 65529;

// Save as FITS: a DATE-OBS shorter than 10 characters becomes today's local date, "2024-05-17".
void fillEmptyDate(FitsFields& fields, std::time_t now);

// The next autosave number after `last` (held as 16 bits): 1 again after 65,529.
int nextAutosaveNumber(std::int16_t last);
// The quick save window's text: "%s\%s%5d.IMG" with the directory, base name and number.
std::string quickSaveMessage(const CoreWorkspace& ws, const FilesState& files);
// DATE-OBS and TIME-OBS in UT of the middle of the exposure.
void setObservationTime(FitsFields& fields, std::time_t start, std::time_t end);

enum class QuickSaveResult { Ok = 0, WriteFailed = 1, SettingsNotSaved = 2 };

// `quick save FITS`: "<autosave dir>\<base><n>.FIT" with the next number; on
// success the settings are saved with the new last number. Shows message 6 on
// a failed write (the number and the settings file are then left as they were).
QuickSaveResult quickSaveFits(CoreWorkspace& ws, FilesState& files);
std::filesystem::path quickSavePath(const CoreWorkspace& ws, const FilesState& files, int number);

// The "FITS DETAILS" dialog's rules. Opened from the fields; "Continue"
// writes the edited values back, "Abort" drops them.
class FitsDetailsModel {
public:
    FitsDetailsModel(const CoreWorkspace& ws, const FitsFields& fields);

    // The texts the controls show (ids 101 to 116), reals with "%f".
    std::string object, observer, date, time, origin, telescope, instrument, comment, history, filter;
    std::string focalLength, aperture, exposure;
    bool unsignedFormat = false;
    int hoursFromUt = 0;  // -11 to 11
    std::string imageFormat;  // "Binned" or "High Res"

    void lineUp();    // one hour less, not below -11
    void lineDown();  // one hour more, not above 11
    void setHours(int hours);
    void toggleUnsigned() { unsignedFormat = !unsignedFormat; }
    // "Continue": every control back into the fields and the settings record.
    void apply(CoreWorkspace& ws, FitsFields& fields) const;
};

std::string formatFixed(double value);  // "%f"

}  // namespace vesperin

#pragma once
// Automatic saving of each finished frame: a FITS file in the autosave folder
// under the next number, with the middle of the exposure as its observation
// time; the settings file is saved so that the number survives.

#include <cstdint>
#include <filesystem>
#include <string>

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"

namespace vesperin {

// The autosave number wraps to 1 once it has reached this.
inline constexpr int kAutosaveWrapAt = 65530;

// The number after `last` (held as 16 bits unsigned).
int advanceAutosaveNumber(std::int16_t last);

enum class AutosaveResult { Saved, WriteFailed };

struct AutosaveOutcome {
    AutosaveResult result = AutosaveResult::Saved;
    std::string fileText;        // "c:\AUTOSAVE\IMG12.FIT", as the system names it
    std::filesystem::path path;  // where it was written
};

// Shows "Saving Image" with "<folder>\<prefix><last + 1>.IMG" ("%5d"), advances
// the number, writes the FITS file and saves the settings; message 6 when the
// file could not be written (the number has advanced all the same).
AutosaveOutcome autosaveFrame(AcquisitionParts& parts, AcquisitionView& view);

}  // namespace vesperin

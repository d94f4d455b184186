#pragma once
// Standard FITS for other programs: whole 2,880-byte blocks, 16-bit data with
// BZERO 32768 (or 32-bit floats from 0 to 1), a colour image as a cube of
// three planes (red, green, blue), rows bottom row first as FITS viewers
// expect (ROWORDER says so), and the image's text fields under the keywords
// other programs know. The system's own FITS files stay as they are; this is
// a second door.

#include <filesystem>
#include <string>

#include "core/core_workspace.h"
#include "files/files_state.h"
#include "files/fits_file.h"

namespace vesperin {

enum class StandardFitsSample { Integer16, Float32 };

inline constexpr double kMillimetresPerInch = 25.4;

// The header, END and the padding included.
std::string standardFitsHeader(const CoreWorkspace& ws, const FitsFields& fields, StandardFitsSample sample);

// "2024-05-17T03:07:45" from the date and time fields, "2024-05-17" without a
// valid time, empty without a valid date.
std::string isoObservationTime(const FitsFields& fields);

// Writes the image at its geometry's size (a binned 2x2 frame as 376 x 290).
FitsWriteResult writeStandardFits(CoreWorkspace& ws, const FitsFields& fields, const std::filesystem::path& path,
                                  StandardFitsSample sample);

}  // namespace vesperin

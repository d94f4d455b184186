#pragma once
// The Open and Save commands' engine: the file dialogs' filters and the file
// kind they remember, and the save dispatch to the raw, TIFF, FITS and flat
// writers with the message each failure shows.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/core_workspace.h"
#include "files/files_state.h"

namespace vesperin {

inline constexpr const char* kRawOpenFilter = "Corvane Optics (~*.)|~*.*|FITS files|*.FIT|All Files|*.*|";
inline constexpr const char* kRawSaveFilter = "Corvane Optics (~*.)|~*.*|FITs files|*.FIT|All Files(*.*)|*.*|";
inline constexpr const char* kTiffSaveFilter = "Tiff file (*.TIF)|*.TIF|All Files(*.*)|*.*|";
inline constexpr const char* kFitsSaveFilter = "FITS file (*.FIT)|*.FIT|All Files(*.*)|*.*|";
inline constexpr const char* kStandardFitsSaveFilter = "Standard FITS file (*.fits)|*.fits|All Files(*.*)|*.*|";

// StandardFits: the FITS other programs read (16-bit, BZERO 32768).
enum class SaveMode { Raw, Tiff, Fits, Flat, StandardFits };

struct FileDialogSpec {
    std::string filter;            // "name|pattern|name|pattern|"
    std::string defaultExtension;  // "TIF", "FIT" or empty
    std::string proposedName;      // "*.TIF", "*.FIT" or empty
    int filterIndex = 1;           // 1-based, as the dialog takes it
};

FileDialogSpec openDialogSpec(const FilesState& files);
FileDialogSpec saveDialogSpec(SaveMode mode, const FilesState& files);

// The pairs of a "name|pattern|..." filter.
std::vector<std::pair<std::string, std::string>> filterPairs(const std::string& filter);
// The same filter as Qt's name filters: "Tiff file (*.TIF *.tif)"; patterns
// with capitals also match the lower-case names of this file system.
std::vector<std::string> qtNameFilters(const std::string& filter);

// After a dialog: 2 when its default extension was "FIT", else 1 when the
// title holds "~", else 3.
RememberedFileKind rememberedKindFor(const std::string& defaultExtension, const std::string& fileTitle);
// A name typed without an extension gets the dialog's default one.
std::filesystem::path withDefaultExtension(const std::filesystem::path& path, const std::string& extension);
std::string lowerCaseTitle(const std::filesystem::path& path);

enum class SaveOutcome { Ok, Failed };

// `save image file` after the dialog: the image name, the remembered kind,
// then the writer of the mode. A failure shows its message (17, 18, 19 or 29).
// A saved image (not a flat field, which is another image) counts as unchanged.
SaveOutcome saveImageFile(CoreWorkspace& ws, FilesState& files, SaveMode mode, const std::filesystem::path& path);

}  // namespace vesperin

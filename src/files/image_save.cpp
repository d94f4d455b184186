/*
 * Builds the file dialogs' filters, default extensions and remembered file kind, and turns a
 * chosen path into a save. saveImageFile records the lower-cased title as the image name and sets
 * the remembered kind from the mode's dialog extension. writeImage then dispatches to the TIFF,
 * FITS, standard FITS, raw or flat writer. A failure shows at most one message and returns Failed,
 * while a successful non-flat save goes through markImageSaved.
 */
#include "files/image_save.h"

#include <cctype>

#include "core/messages.h"
#include "files/fits_file.h"
#include "files/fits_standard_writer.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "files/unsaved_changes.h"

namespace vesperin {

// Only the final path component is lowered. Each char is cast to unsigned char first, because
// tolower on a negative char is undefined.
std::string lowerCaseTitle(const std::filesystem::path& path) {
    std::string title = path.filename().string();
    for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return title;
}

// The open dialog always uses the raw filter and starts on the remembered kind's index, with no
// default extension or proposed name.
FileDialogSpec openDialogSpec(const FilesState& files) {
    return {kRawOpenFilter, "", "", static_cast<int>(files.rememberedKind)};
}

// Raw and Flat share the raw filter and the remembered index. The other three modes fix their
// extension and start on filter 1.
FileDialogSpec saveDialogSpec(SaveMode mode, const FilesState& files) {
    switch (mode) {
        case SaveMode::Tiff: return {kTiffSaveFilter, "TIF", "*.TIF", 1};
        case SaveMode::Fits: return {kFitsSaveFilter, "FIT", "*.FIT", 1};
        case SaveMode::StandardFits:
            return {kStandardFitsSaveFilter, "fits", "*.fits", 1};
        case SaveMode::Raw:
        case SaveMode::Flat: break;
    }
    return {kRawSaveFilter, "", "", static_cast<int>(files.rememberedKind)};
}

// Text after the last '|' is dropped, and so is an unpaired final name: "a|b|c|" gives the one
// pair (a, b).
std::vector<std::pair<std::string, std::string>> filterPairs(const std::string& filter) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

std::vector<std::string> qtNameFilters(const std::string& filter) {
    std::vector<std::string> result;
    for (const auto& [name, pattern] : filterPairs(filter)) {
        std::string lower = pattern;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A lower-case copy is added only when it differs: "*.TIF" becomes "*.TIF *.tif", while
        // "*.*" stays as it is.
        const std::string patterns = lower == pattern ? pattern : pattern + " " + lower;
        std::string text = name;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // "Tiff file (*.TIF)" already names its pattern; "FITs files" does not.
        const std::string shown = "(" + pattern + ")";
        // With trailing spaces trimmed on both sides, "Tiff file (*.TIF)" becomes "Tiff file" and
        // is then rebuilt as "Tiff file (*.TIF *.tif)".
        if (text.size() >= shown.size() && text.compare(text.size() - shown.size(), shown.size(), shown) == 0)
            text.erase(text.size() - shown.size());
        while (!text.empty() && text.back() == ' ') text.pop_back();
        result.push_back(text + " (" + patterns + ")");
    }
    return result;
}

// The default extension is tested first, so a "~" in the title of a FIT save still gives Fits.
RememberedFileKind rememberedKindFor(const std::string& defaultExtension, const std::string& fileTitle) {
    if (defaultExtension == "FIT") return RememberedFileKind::Fits;
    if (fileTitle.find('~') != std::string::npos) return RememberedFileKind::Raw;
    return RememberedFileKind::All;
}

// An empty extension, or a path that already has one, leaves the path unchanged; "m31" with "TIF"
// becomes "m31.TIF".
std::filesystem::path withDefaultExtension(const std::filesystem::path& path, const std::string& extension) {
    if (extension.empty() || path.has_extension()) return path;
    std::filesystem::path p = path;
    p += "." + extension;
    return p;
}

namespace {

// TIFF, FITS and standard FITS failures fall through to the shared "not created" message. Raw
// returns its writer's result and shows nothing here.
bool writeImage(CoreWorkspace& ws, FilesState& files, SaveMode mode, const std::filesystem::path& path) {
    switch (mode) {
        case SaveMode::Tiff:
            if (saveTiffFile(ws, path, ws.settings.save16BitTiff) == TiffResult::Ok) return true;
            break;
        case SaveMode::Fits:
            if (writeFits(ws, files.fits, path, ws.image.colourImage) == FitsWriteResult::Ok) return true;
            break;
        case SaveMode::StandardFits:
            if (writeStandardFits(ws, files.fits, path, StandardFitsSample::Integer16) == FitsWriteResult::Ok)
                return true;
            break;
        case SaveMode::Raw:
            return saveRawFile(ws, path) == RawSaveResult::Ok;
        case SaveMode::Flat:
            if (saveFlatFile(ws, path, ws.image.colourImage) == FlatSaveResult::Ok) return true;
            // The flat file is a KV file: its failure reads as the raw saver's.
            showMessage(ws.platform.messenger, msg::kRawNotSaved);
            return false;
    }
    showMessage(ws.platform.messenger, msg::kImageFileNotCreated);
    return false;
}

}  // namespace

SaveOutcome saveImageFile(CoreWorkspace& ws, FilesState& files, SaveMode mode, const std::filesystem::path& path) {
    // The name and remembered kind are set before writing, so they change even when the write
    // fails.
    ws.image.imageName = lowerCaseTitle(path);
    files.rememberedKind = rememberedKindFor(saveDialogSpec(mode, files).defaultExtension, path.filename().string());
    if (!writeImage(ws, files, mode, path)) return SaveOutcome::Failed;
    if (mode != SaveMode::Flat) markImageSaved(ws, files);
    return SaveOutcome::Ok;
}

}  // namespace vesperin

#pragma once
// Hot pixel maps: the pixels of a dark frame at or above a threshold, kept in
// the hot pixel list, stored in a small file and repaired in any image by the
// mean of their four neighbours.

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/core_workspace.h"
#include "files/file_reader.h"
#include "files/files_state.h"

namespace vesperin {

inline constexpr char kHotPixelMagic[] = "RARAVIVIROdeRivivAzu";
inline constexpr std::size_t kHotPixelMagicBytes = 20;
inline constexpr std::size_t kHotPixelHeaderBytes = 24;
inline constexpr std::size_t kHotPixelStopCount = 99001;
inline constexpr const char* kTooManyHotPixels = "Too many hot pixels found - ensure you have a darkframe loaded.";
inline constexpr const char* kHotPixelCreateFailed = "Failed to create Hot Pixel Map file";
inline constexpr const char* kHotPixelWriteFailed = "Hot Pixel Map file write failed";
inline constexpr const char* kHotPixelMapLoaded = "Hot Pixel Map Loaded";
inline constexpr const char* kNoHotPixelMap = "Sorry, you haven't loaded a hot pixel map";
inline constexpr const char* kTestDataFile = "c:\\autosave\\testdata.csv";

enum class HotPixelScan { Complete, TooMany };

// Lists every pixel at or above the threshold inside the border (5 rows and
// columns; 15 top rows for a labelled image).
HotPixelScan calculateHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot);

// "<autosave dir>\<name>.HPM"
std::filesystem::path hotPixelMapPath(const CoreWorkspace& ws, const HotPixelSettings& hot);
std::string hotPixelMapText(const CoreWorkspace& ws, const HotPixelSettings& hot);

enum class HotPixelSaveResult { Ok, CannotCreate, WriteFailed };
HotPixelSaveResult saveHotPixelMap(CoreWorkspace& ws, const HotPixelSettings& hot);
HotPixelSaveResult saveHotPixelMapTo(CoreWorkspace& ws, const std::filesystem::path& path);

enum class HotPixelLoadResult { Loaded, NotAMap };
// Loads a map file; the entries read are bounded by the list's capacity and by
// what the file holds. Shows "Hot Pixel Map Loaded" or message 12.
HotPixelLoadResult loadHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot, const std::filesystem::path& path);
HotPixelLoadResult loadHotPixelMap(CoreWorkspace& ws, HotPixelSettings& hot, FileReader& in);

enum class HotPixelApplyResult { Applied, NoMap };
// Takes the undo copy and repairs each listed pixel; an entry whose pixel or
// neighbours lie outside the image is skipped. The caller refreshes the display.
HotPixelApplyResult applyHotPixelMap(CoreWorkspace& ws, const HotPixelSettings& hot);

enum class MapNameChange { Unchanged, Changed, Refused };
// The "Change" button: a name with ':', '\', '/', '*' or '?' is refused; an
// empty name becomes "Qcol_HPM"; a new name resets the last autosave number.
MapNameChange changeHotPixelMapName(CoreWorkspace& ws, HotPixelSettings& hot, std::string name);

}  // namespace vesperin

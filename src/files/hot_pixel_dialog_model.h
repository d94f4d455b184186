#pragma once
// The rules of the "Calculate Hot Pixel Map" dialog: the threshold scroll bar
// (line steps of 1, page steps of 100, thumb moves) recounts the map after
// every scroll action; "Change" takes a new map name.

#include <string>

#include "core/core_workspace.h"
#include "files/files_state.h"
#include "files/hot_pixels.h"

namespace vesperin {

class HotPixelDialogModel {
public:
    HotPixelDialogModel(CoreWorkspace& ws, HotPixelSettings& hot);

    void lineUp();    // -1 while above 5,000
    void lineDown();  // +1 while below 65,535
    void pageUp();    // -100 while above 5,100
    void pageDown();  // +100 while below 65,435
    void thumb(int position);

    int threshold() const { return hot_.threshold; }
    std::size_t found() const { return ws_.images.hotPixelCount; }
    std::string directoryText() const { return ws_.settings.autosaveDirectory; }
    std::string mapName() const { return hot_.mapName; }
    std::string fileNameText() const { return hotPixelMapText(ws_, hot_); }
    MapNameChange change(const std::string& name) { return changeHotPixelMapName(ws_, hot_, name); }
    // "Save Pixel Map": writes the map file.
    HotPixelSaveResult save() { return saveHotPixelMap(ws_, hot_); }

private:
    void recount();
    CoreWorkspace& ws_;
    HotPixelSettings& hot_;
};

}  // namespace vesperin

#pragma once
// The workspace a benchmark runs on: the virtual clock, no window events, no
// beeps, messages counted but not shown, the temporary folder as data root.

#include <filesystem>

#include "core/paths.h"
#include "core/platform.h"
#include "core/system_platform.h"
#include "workspace/workspace.h"

namespace vesperin::bench {

class SilentMessenger : public Messenger {
public:
    int show(const MessageBoxRequest&) override {
        ++count;
        return 1;
    }
    int count = 0;
};

struct BenchWorkspace {
    VirtualClock clock;
    NoEvents events;
    CountingBeeper beeper;
    SilentMessenger messenger;
    RootPaths paths{std::filesystem::temp_directory_path()};
    Workspace ws{Platform{clock, events, beeper, messenger, paths}};
};

}  // namespace vesperin::bench

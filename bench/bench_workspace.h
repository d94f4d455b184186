#pragma once
// The workspace a benchmark runs on: the virtual clock, no window events, no
// beeps, messages counted but not shown, the temporary folder as data root.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/paths.h"
#include "core/platform.h"
#include "core/system_platform.h"
#include "files/files_state.h"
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

// A data root of its own for the file benchmarks (removed at the end), and a
// frame whose every pixel differs from its neighbours.
struct FileBenchWorld {
    FileBenchWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vesperin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::filesystem::create_directories(root / "autosave");
        paths = std::make_unique<RootPaths>(root);
        ws = std::make_unique<Workspace>(Platform{clock, events, beeper, messenger, *paths});
        auto& raw = ws->images.rawFrameBuffer;
        for (std::size_t i = 0; i < kFullPixels; ++i) raw[i] = static_cast<std::uint16_t>(i * 40503u);
    }
    ~FileBenchWorld() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    VirtualClock clock;
    NoEvents events;
    CountingBeeper beeper;
    SilentMessenger messenger;
    std::unique_ptr<RootPaths> paths;
    std::unique_ptr<Workspace> ws;
    FitsFields fields;
    FilesState files;
};

}  // namespace vesperin::bench

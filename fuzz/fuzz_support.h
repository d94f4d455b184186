#pragma once
// What the fuzz targets share: a data root of their own in a temporary
// folder and a workspace on it whose message boxes go nowhere.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/paths.h"
#include "core/system_platform.h"
#include "workspace/workspace.h"

namespace vesperin::fuzz {

class QuietMessenger : public Messenger {
public:
    int show(const MessageBoxRequest&) override { return 1; }
};

class FuzzWorld {
public:
    FuzzWorld();
    ~FuzzWorld();
    Workspace& ws() { return *workspace_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<RootPaths> paths_;
    VirtualClock clock_;
    NoEvents events_;
    CountingBeeper beeper_;
    QuietMessenger messenger_;
    std::unique_ptr<Workspace> workspace_;
};

// One world for the whole run: the workspace's arrays are made once.
FuzzWorld& world();

// Whether every byte is printable ASCII (space to tilde).
bool allPrintable(const char* text, std::size_t size);

// A property of the code under test does not hold: says which and aborts,
// so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* what);

}  // namespace vesperin::fuzz

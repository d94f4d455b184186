#pragma once
// Scripted platform for tests: a virtual clock, recorded message boxes, a
// counting beeper, no window events, and a fresh temporary data root.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/system_platform.h"
#include "workspace/devices.h"
#include "workspace/workspace.h"

namespace vesperin::testing {

// The devices of a run with the simulated camera box, sky and mount.
inline DeviceOptions simulatedDevices() {
    DeviceOptions options;
    options.simulator = true;
    return options;
}

class RecordingMessenger : public Messenger {
public:
    int show(const MessageBoxRequest& box) override {
        boxes.push_back(box);
        return answer;
    }
    std::vector<MessageBoxRequest> boxes;
    int answer = 1;
};

// A temporary folder removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Everything a test of the engine needs: a data root of its own and a workspace on it.
class TestEnv {
public:
    TestEnv();
    Workspace& ws() { return *workspace_; }
    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path map(const std::string& systemPath) const { return paths_.map(systemPath); }
    // The folder that start-up makes for the settings and display bitmaps.
    void makeAutosaveFolder() const { std::filesystem::create_directories(root() / "autosave"); }

    VirtualClock clock;
    NoEvents events;
    CountingBeeper beeper;
    RecordingMessenger messenger;

private:
    TempDir root_;
    RootPaths paths_;
    std::unique_ptr<Workspace> workspace_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Runs the built vesperin-cli with the given arguments; returns its exit code
// and fills what it printed.
int runCli(const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr);

}  // namespace vesperin::testing

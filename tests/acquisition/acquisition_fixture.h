#pragma once
// A workspace for the acquisition loop on the virtual clock, with presses
// scripted at given times, a view that records what it was shown, and either
// a scripted USB layer (for transcripts) or the simulated box.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/camera_interface.h"
#include "camera/scripted_usb_backend.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "core/system_platform.h"
#include "support/test_platform.h"
#include "workspace/devices.h"
#include "workspace/workspace.h"

namespace vesperin::testing {

// Presses of a key or mouse button at given clock times; each is reported once
// by the first look at the abort input after its time.
class ScriptedPresses : public EventPump {
public:
    explicit ScriptedPresses(VirtualClock& clock) : clock_(clock) {}
    void processPending() override { ++pumped; }
    bool abortRequested() override {
        if (pressesAt.empty() || clock_.now() < pressesAt.front()) return false;
        pressesAt.pop_front();
        return true;
    }
    std::deque<std::uint64_t> pressesAt;
    int pumped = 0;

private:
    VirtualClock& clock_;
};

// Every call as one line of text: "open EXPOSURE UNDERWAY@0", "position 128@500", ...
class RecordingView : public AcquisitionView {
public:
    explicit RecordingView(VirtualClock& clock) : clock_(clock) {}
    void openProgress(const std::string& c) override { note("open " + c); }
    void setProgressCaption(const std::string& c) override { note("caption " + c); }
    void setProgressPosition(int p) override { note("position " + std::to_string(p)); }
    void openSaving(const std::string& t) override { note("saving " + t); }
    void redraw() override { note("redraw"); }
    void frameFinished(const FrameReport& r) override { reports.push_back(r); }
    std::vector<std::string> containing(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& c : calls)
            if (c.find(part) != std::string::npos) found.push_back(c);
        return found;
    }
    std::vector<std::string> calls;
    std::vector<FrameReport> reports;

private:
    void note(const std::string& text) { calls.push_back(text + "@" + std::to_string(clock_.now())); }
    VirtualClock& clock_;
};

class AcquisitionFixture : public ::testing::Test {
protected:
    // The data root holds a settings file, as after the program's first start.
    AcquisitionFixture() { EXPECT_EQ(saveSettings(ws().settings, ws().platform), SettingsResult::Ok); }
    Workspace& ws() { return *ws_; }
    const std::filesystem::path& root() const { return root_.path(); }

    // A scripted USB layer behind an opened link; its events start after the model query.
    ScriptedUsbBackend& useScriptedBox() {
        auto usb = std::make_unique<ScriptedUsbBackend>(&clock);
        ScriptedUsbBackend& u = *usb;
        u.members = {present("a#vid_0547&pid_0537")};
        setUsbBackend(ws().camera, std::move(usb));
        EXPECT_EQ(beginCameraInterface(parts), CameraInterfaceStart::Ready);
        u.events.clear();
        return u;
    }
    // The simulated box through the composition root, with the given faults.
    sim::SimulatedBox* useSimulatedBox(const sim::SimulatedFaults& faults = {}) {
        DeviceOptions options;
        options.simulator = true;
        options.simulation.faults = faults;
        sim::SimulatedBox* box = installDevices(ws(), options).simulatedBox;
        EXPECT_EQ(beginCameraInterface(parts), CameraInterfaceStart::Ready);
        return box;
    }
    AcquisitionOutcome run(AcquisitionRequest request) {
        request = prepareAcquisition(parts, request, view);
        return runAcquisition(parts, request, view);
    }

    // 2024-05-17 03:07:00 UTC, then on with the virtual clock.
    static constexpr std::time_t kWallStart = 1715915220;

    VirtualClock clock;
    ScriptedPresses presses{clock};
    CountingBeeper beeper;
    RecordingMessenger messenger;
    RecordingView view{clock};

    TempDir root_;
    RootPaths paths_{root_.path()};
    std::unique_ptr<Workspace> ws_{std::make_unique<Workspace>(Platform{clock, presses, beeper, messenger, paths_})};
    AcquisitionParts parts{
        acquisitionParts(*ws_, [this] { return kWallStart + static_cast<std::time_t>(clock.now() / 1000); })};
};

inline AcquisitionRequest requestFor(ExposureUnit unit, int count, ReadoutMode mode = ReadoutMode::Binned2x1) {
    AcquisitionRequest r;
    r.exposure = {unit, count};
    r.mode = mode;
    r.interlacedSmoothing = false;
    return r;
}

}  // namespace vesperin::testing

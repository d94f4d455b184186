// The host's waits inside the exposure routines: the window's messages are
// handled all through them, and a failed transfer ends them.

#include <gtest/gtest.h>

#include "camera/exposure_routines.h"
#include "camera/scripted_usb_backend.h"
#include "support/pump_recorder.h"
#include "support/test_platform.h"
#include "workspace/workspace.h"

namespace vesperin {
namespace {

// Checks that the exposure routines keep pumping the window's messages while they wait and that a
// failed write cuts the wait short. The fixture gives a scripted USB backend the test clock, so
// each wait advances simulated time and each transfer is stamped with it. It opens the link before
// every test, and the pump recorder notes each pump call so the gaps between calls can be
// measured. The first test runs each routine once per case and checks the time spent and the
// longest gap between pump calls; the second makes every write fail and counts the transfers and
// message boxes.
class ExposureWait : public ::testing::Test {
protected:
    void SetUp() override {
        auto usb = std::make_unique<testing::ScriptedUsbBackend>(&env.clock);
        // The raw pointer is taken before ownership moves into the workspace, and stays usable
        // only as long as ws holds the backend.
        u = usb.get();
        u->members = {testing::present("a#vid_0547&pid_0537")};
        setUsbBackend(ws.camera, std::move(usb));
        // Passing false opens the link without the camera-model query, so no transfers are
        // recorded before a test starts.
        ASSERT_EQ(openCameraLink(ws, ws.camera, false), CameraOpenResult::Open);
    }
    // Members are built in declaration order, and each of pump, paths and ws is built from the
    // ones above it, so this order must stay.
    testing::TestEnv env;
    testing::PumpRecorder pump{env.clock};
    RootPaths paths{env.root()};
    Workspace ws{Platform{env.clock, pump, env.beeper, env.messenger, paths}};
    testing::ScriptedUsbBackend* u = nullptr;
};

TEST_F(ExposureWait, EveryWaitKeepsTheWindowResponsive) {
    enum class Routine { Main, Focus, Guider };
    struct Case {
        const char* what;
        Routine routine;
        ExposureSetting exposure;
        ReadoutMode mode;
        std::uint64_t waitMs;
    };
    using U = ExposureUnit;
    // The expected wait is not always the exposure: the interlaced cases expect twice it, 1.5 s
    // giving 3000 ms and 25 s giving 50000 ms.
    for (const Case& c : std::initializer_list<Case>{
             {"clearing wait", Routine::Main, {U::Seconds, 3}, ReadoutMode::Binned2x1, 3000},
             {"interlaced, plain wait", Routine::Main, {U::Thousandths, 1500}, ReadoutMode::HighResInterlaced, 3000},
             {"interlaced, sparse clears", Routine::Main, {U::Seconds, 25}, ReadoutMode::HighResInterlaced, 50000},
             {"focus", Routine::Focus, {U::Thousandths, 700}, ReadoutMode::Binned2x1, 700},
             {"guider", Routine::Guider, {U::Tenths, 5}, ReadoutMode::Binned2x1, 500},
         }) {
        // Clearing the recorded calls and taking a fresh start keeps each case's gap measured over
        // its own wait only.
        pump.calls.clear();
        const std::uint64_t start = env.clock.now();
        switch (c.routine) {
            case Routine::Main:
                mainCameraExposure(ws, ws.camera, {c.exposure, c.mode, false});
                break;
            case Routine::Focus:
                focusExposure(ws, ws.camera, c.exposure);
                break;
            case Routine::Guider:
                guiderExposure(ws, ws.camera, {c.exposure.unit, c.exposure.count});
                break;
        }
        EXPECT_EQ(env.clock.now() - start, c.waitMs) << c.what;
        // A stretch of more than 100 ms of clock between pump calls fails the case, even if the
        // total wait is right.
        EXPECT_LE(pump.longestGap(start, env.clock.now()), 100u) << c.what;
    }
    // No box was shown in any of the five cases, so none of the waits reported a failure.
    EXPECT_TRUE(env.messenger.boxes.empty());
}

TEST_F(ExposureWait, AFailedTransferEndsTheWaitButNotTheSequence) {
    // Clearing events here leaves only this exposure's transfers to count.
    u->failWrites = true;
    u->events.clear();
    const std::uint64_t start = env.clock.now();
    MainExposureOutcome out =
        mainCameraExposure(ws, ws.camera, {{ExposureUnit::Seconds, 30}, ReadoutMode::Binned2x1, false});
    EXPECT_EQ(out.result, CameraResult::WriteFailed);
    // The clock has not moved at all, so the 30 s wait was abandoned after the failed writes.
    EXPECT_EQ(env.clock.now(), start);
    // Clear 8, clear 0 and the read command each report once; the read still follows.
    ASSERT_EQ(u->events.size(), 4u);
    EXPECT_EQ(u->events.back().kind, testing::UsbEvent::Read);
    // One box for each of the three failing writes; the read succeeds and adds none.
    EXPECT_EQ(env.messenger.boxes.size(), 3u);
}

}  // namespace
}  // namespace vesperin

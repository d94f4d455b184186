// Whole exposures on the simulated box with faults: a run of clears made at
// once gives what the clears one by one give, and a box that goes away during
// an exposure ends it with the link's messages, the window kept responsive.

#include <gtest/gtest.h>

#include "camera/exposure_routines.h"
#include "sim/simulated_box.h"
#include "support/pump_recorder.h"
#include "support/test_platform.h"
#include "workspace/workspace.h"

namespace vesperin {
namespace {

// Passes every call to the box, but makes a run of writes one write at a time,
// as a USB layer without runs of its own does.
class OneByOne : public UsbBackend {
public:
    explicit OneByOne(std::unique_ptr<sim::SimulatedBox> box) : box_(std::move(box)) {}
    std::optional<std::vector<UsbInterfaceMember>> listInterfaces() override { return box_->listInterfaces(); }
    UsbOpenResult open(const std::string& path) override { return box_->open(path); }
    UsbDeviceAttributes attributes(UsbHandle h) override { return box_->attributes(h); }
    UsbTransferResult write(UsbHandle h, const std::uint8_t* d, std::size_t n, std::uint32_t t) override {
        return box_->write(h, d, n, t);
    }
    UsbTransferResult read(UsbHandle h, std::uint8_t* d, std::size_t n, std::uint32_t t) override {
        return box_->read(h, d, n, t);
    }
    void close(UsbHandle h) override { box_->close(h); }

private:
    std::unique_ptr<sim::SimulatedBox> box_;
};

struct Camera {
    Camera(const char* faults, bool runsAtOnce) {
        sim::SimulatorConfig c;
        if (*faults) {
            EXPECT_TRUE(sim::parseFaults(faults, c.faults).ok());
        }
        auto b = std::make_unique<sim::SimulatedBox>(c, env.clock);
        box = b.get();
        if (runsAtOnce)
            setUsbBackend(ws.camera, std::move(b));
        else
            setUsbBackend(ws.camera, std::make_unique<OneByOne>(std::move(b)));
        EXPECT_EQ(openCameraLink(ws, ws.camera, true), CameraOpenResult::Open);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& m : env.messenger.boxes) texts.push_back(m.text);
        return texts;
    }
    testing::TestEnv env;
    testing::PumpRecorder pump{env.clock};
    RootPaths paths{env.root()};
    Workspace ws{Platform{env.clock, pump, env.beeper, env.messenger, paths}};
    sim::SimulatedBox* box = nullptr;
};

TEST(SimulatedExposure, ARunOfClearsAtOnceGivesWhatTheClearsOneByOneGive) {
    // Transfers 1 and 2 are the model query, 3 and 4 clear 8 and clear 0; the
    // wait's clears follow, one a millisecond.
    for (const char* faults : {"", "unplug-after=1500", "timeout-after=1500", "timeout-after=3003"}) {
        Camera merged(faults, true), single(faults, false);
        const ExposureRequest request{{ExposureUnit::Seconds, 3}, ReadoutMode::HighResProgressive, false};
        MainExposureOutcome a = mainCameraExposure(merged.ws, merged.ws.camera, request);
        MainExposureOutcome b = mainCameraExposure(single.ws, single.ws.camera, request);
        EXPECT_EQ(a.result, b.result) << faults;
        EXPECT_EQ(merged.env.clock.now(), single.env.clock.now()) << faults;
        EXPECT_EQ(merged.box->transfers(), single.box->transfers()) << faults;
        EXPECT_EQ(merged.box->commandCount(1), single.box->commandCount(1)) << faults;
        EXPECT_EQ(merged.messages(), single.messages()) << faults;
        EXPECT_TRUE(merged.ws.images.rawFrameBuffer == single.ws.images.rawFrameBuffer) << faults;
    }
}

TEST(SimulatedExposure, ABoxUnpluggedDuringAnExposureEndsItWithTheLinksMessages) {
    struct Case {
        const char* faults;
        std::vector<std::string> messages;
    };
    const std::string gone = "Could not write ZEBIO Output - try rebooting USB device";
    const std::string timedOut = "Error " + std::to_string(ETIMEDOUT) + " trying to read ZEBIO data from USB\n";
    // 100 s into a 300 s exposure: clear 8 fails, then the read command and the read.
    for (const Case& c : std::initializer_list<Case>{
             {"unplug-after=100004", {gone, gone, "Error 19 trying to read ZEBIO data from USB\n"}},
             // The image never comes: the read waits out its timeout.
             {"timeout-after=300005", {timedOut}},
         }) {
        Camera cam(c.faults, true);
        const std::uint64_t start = cam.env.clock.now();
        MainExposureOutcome out =
            mainCameraExposure(cam.ws, cam.ws.camera, {{ExposureUnit::Seconds, 300}, ReadoutMode::Binned2x1, false});
        EXPECT_FALSE(out.ok()) << c.faults;
        EXPECT_EQ(cam.messages(), c.messages) << c.faults;
        EXPECT_LE(cam.env.clock.now() - start, 300000u + 15000u) << c.faults;
        EXPECT_LE(cam.pump.longestGap(start, cam.pump.calls.back()), 100u) << c.faults;
    }
}

}  // namespace
}  // namespace vesperin

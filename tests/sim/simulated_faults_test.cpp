// The simulated box's faults: their text form, and what each does to the
// transfers the camera operations make, on the virtual clock.

#include <gtest/gtest.h>

#include <cerrno>

#include "camera/camera_operations.h"
#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "sim/simulated_box.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using sim::FaultParseResult;
using sim::SimulatedFaults;

TEST(FaultText, ReadsEveryNameAndWritesItBack) {
    struct Case {
        const char* given;
        const char* text;  // the text form of what was read
    };
    for (const Case& c : std::initializer_list<Case>{
             {"unplug", "unplug"},
             {"unplug-after=200,serial-silent", "unplug-after=200,serial-silent"},
             {" serial-silent , timeout-after = 7", "timeout-after=7,serial-silent"},
             {"short-read-after=0", "short-read-after=0"},
             {"unplug-after=5,unplug-after=9", "unplug-after=9"},  // the last one counts
             {"timeout-after=18446744073709551615", "timeout-after=18446744073709551615"},
         }) {
        SimulatedFaults f;
        FaultParseResult r = sim::parseFaults(c.given, f);
        ASSERT_TRUE(r.ok()) << c.given << ": " << sim::faultParseErrorText(r);
        EXPECT_EQ(sim::faultsText(f), c.text) << c.given;
        SimulatedFaults again;
        EXPECT_TRUE(sim::parseFaults(sim::faultsText(f), again).ok());
        EXPECT_EQ(again, f) << c.given;
    }
    // Given more than once, the options add up.
    SimulatedFaults f;
    ASSERT_TRUE(sim::parseFaults("unplug-after=3", f).ok());
    ASSERT_TRUE(sim::parseFaults("serial-silent", f).ok());
    EXPECT_EQ(f.unplugAfter, 3u);
    EXPECT_TRUE(f.serialSilent);
    EXPECT_FALSE(SimulatedFaults{}.any());
    EXPECT_TRUE(f.any());
}

// Every bad name follows a valid "unplug," and f starts with timeoutAfter 4, so comparing f with
// before afterwards shows that a failed parse applies nothing, not even the valid options ahead of
// the bad one.
TEST(FaultText, RejectsWhatItDoesNotKnowAndChangesNothing) {
    using E = FaultParseResult::Error;
    struct Case {
        const char* given;
        E error;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", E::Empty, "an empty fault name"},
             {"unplug,", E::Empty, "an empty fault name"},
             {"unplugged", E::UnknownName, "unknown fault 'unplugged'"},
             {"unplug-afte=3", E::UnknownName, "unknown fault 'unplug-afte'"},
             {"unplug-after", E::CountMissing, "'unplug-after' needs a count: unplug-after=N"},
             {"unplug-after=", E::BadCount, "'unplug-after=': the count must be a whole number of 0 or more"},
             {"timeout-after=-1", E::BadCount, nullptr},
             {"timeout-after=2x", E::BadCount, nullptr},
             {"timeout-after=99999999999999999999", E::BadCount, nullptr},
             {"serial-silent=1", E::SwitchWithValue, "'serial-silent=1' takes no value"},
         }) {
        SimulatedFaults f;
        f.timeoutAfter = 4;
        SimulatedFaults before = f;
        FaultParseResult r = sim::parseFaults(std::string("unplug,") + c.given, f);
        EXPECT_EQ(r.error, c.error) << c.given;
        if (c.text) {
            EXPECT_EQ(sim::faultParseErrorText(r), c.text);
        }
        EXPECT_EQ(f, before) << c.given;
    }
}

TEST(FaultText, HelpNamesEveryFault) {
    std::string help = sim::faultsHelp();
    for (const sim::FaultName& n : sim::faultNames()) EXPECT_NE(help.find(n.name), std::string::npos) << n.name;
    EXPECT_NE(help.find("unplug-after=N"), std::string::npos);
}

// Each test calls start first. The box pointer stays usable after ownership moves into the camera
// system, so tests can read its counters and change its faults while the camera operations run.
class FaultyBox : public ::testing::Test {
protected:
    // A box with `given`, found and opened; the model query after discovery is transfers 1 and 2.
    CameraOpenResult start(const char* given) {
        sim::SimulatorConfig c;
        // The faults are parsed into the config before the box is built, so they apply from the
        // first transfer, discovery included.
        EXPECT_TRUE(sim::parseFaults(given, c.faults).ok());
        auto b = std::make_unique<sim::SimulatedBox>(c, env.clock);
        box = b.get();
        setUsbBackend(env.ws().camera, std::move(b));
        return openCameraLink(env.ws(), env.ws().camera, true);
    }
    MainExposureOutcome expose(ReadoutMode mode, ExposureUnit unit, int count) {
        return mainCameraExposure(env.ws(), env.ws().camera, {{unit, count}, mode, false});
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& b : env.messenger.boxes) texts.push_back(b.text);
        return texts;
    }
    testing::TestEnv env;
    sim::SimulatedBox* box = nullptr;
};

// With "unplug" the box is gone before discovery, so the open fails with two messages, one from
// the USB search and one from the camera. The same box object is kept, so clearing its unplugged
// flag lets the next open find it.
TEST_F(FaultyBox, AnUnpluggedBoxIsNotFound) {
    EXPECT_EQ(start("unplug"), CameraOpenResult::NotFound);
    EXPECT_EQ(messages(), (std::vector<std::string>{"USB ZEBIO device not found", "Sorry, No camera found on USB"}));
    box->setUnplugged(false);  // plugged in again: the next command finds it
    EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::Open);
}

TEST_F(FaultyBox, UnplugAfterNTransfersFailsEveryLaterOne) {
    ASSERT_EQ(start("unplug-after=4"), CameraOpenResult::Open);
    // Clear 8 and clear 0 are transfers 3 and 4; the read command and the read find no box.
    EXPECT_EQ(expose(ReadoutMode::Binned2x2, ExposureUnit::Hundredths, 10).result, CameraResult::WriteFailed);
    // The count stops at 4: a transfer made after the unplug does not raise transfers(), as the
    // two failed transfers in the messages show.
    EXPECT_EQ(box->transfers(), 4u);
    EXPECT_EQ(box->commandCount(1), 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Could not write ZEBIO Output - try rebooting USB device",
                                                    "Error 19 trying to read ZEBIO data from USB\n"}));
    EXPECT_TRUE(box->unplugged());
    // An unplugged box also drops out of the interface list, so a later discovery would not find
    // it.
    EXPECT_EQ(box->listInterfaces()->size(), 0u);
}

TEST_F(FaultyBox, ATransferThatTimesOutCostsItsTimeoutOnce) {
    ASSERT_EQ(start("timeout-after=3"), CameraOpenResult::Open);
    const std::uint64_t before = env.clock.now();
    // Transfer 4, the synchronisation's one-byte reply, never comes.
    EXPECT_EQ(synchroniseCamera(env.ws(), env.ws().camera), CameraResult::ReadFailed);
    // Exactly one timeout of 2000 ms passes on the virtual clock. The second synchronise then
    // succeeds, which shows that timeout-after fires once rather than for every later transfer.
    EXPECT_EQ(env.clock.now() - before, 2000u);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Error " + std::to_string(ETIMEDOUT) + " trying to read ZEBIO data from USB\n"});
    EXPECT_EQ(synchroniseCamera(env.ws(), env.ws().camera), CameraResult::Ok);
    // A lost command block: the write hangs, and its reply never comes either.
    SimulatedFaults lost;
    // Setting timeoutAfter to the current transfer count makes the very next transfer, the command
    // block write, hang.
    lost.timeoutAfter = box->transfers();
    box->setFaults(lost);
    EXPECT_EQ(synchroniseCamera(env.ws(), env.ws().camera), CameraResult::WriteFailed);
    // The clock moves another 4000 ms, 2000 for the hung write and 2000 for its reply. So the
    // synchronise waits out both timeouts even though the write already failed.
    EXPECT_EQ(env.clock.now() - before, 2000u + 2000u + 2000u);
    EXPECT_EQ(box->commandCount(0), 2);  // the box saw the first two only
}

TEST_F(FaultyBox, AShortReadBringsHalfTheImageOnce) {
    ASSERT_EQ(start("short-read-after=2"), CameraOpenResult::Open);
    EXPECT_EQ(expose(ReadoutMode::Binned2x1, ExposureUnit::Hundredths, 10).result, CameraResult::ShortRead);
    // 218080 is exactly half of 436160, the full binned 2x1 frame. The exposure right after
    // succeeds, so the short read also happens once.
    EXPECT_EQ(messages(), std::vector<std::string>{"Short read from ZEBIO: 218080 of 436160 bytes\n"});
    EXPECT_TRUE(expose(ReadoutMode::Binned2x1, ExposureUnit::Hundredths, 10).ok());
}

TEST_F(FaultyBox, ASilentSerialPeerHearsAndAnswersNothing) {
    ASSERT_EQ(start("serial-silent"), CameraOpenResult::Open);
    std::string heard;
    box->setSerialPeer(0, [&](std::string_view b) { heard += b; });
    box->queueSerialInput(0, "1#");
    // reply starts non-empty so the check below shows that a silent read clears it rather than
    // leaving it untouched.
    std::string reply = "x";
    EXPECT_EQ(writeBoxSerial(env.ws(), env.ws().camera, 0, "#:Me#"), CameraResult::Ok);  // the bytes leave the box
    EXPECT_EQ(readBoxSerial(env.ws(), env.ws().camera, 0, 2, reply), CameraResult::Ok);
    EXPECT_EQ(heard, "");
    EXPECT_EQ(reply, "");
    // Clearing the faults does not drop the "1#" queued while the peer was silent: the next read
    // returns it.
    box->setFaults({});  // it answers again, with what it had to say
    EXPECT_EQ(readBoxSerial(env.ws(), env.ws().camera, 0, 2, reply), CameraResult::Ok);
    EXPECT_EQ(reply, "1#");
}

}  // namespace
}  // namespace vesperin

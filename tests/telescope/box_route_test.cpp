// The box's onboard serial ports and guide port as USB transcripts: every
// packet the link writes and every read it asks for, and when.

#include <gtest/gtest.h>

#include "camera/scripted_usb_backend.h"
#include "support/test_platform.h"
#include "telescope/ao_unit.h"
#include "telescope/mount_operations.h"

namespace vesperin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::UsbEvent;

// Builds the packet that writes `text` to one of the box's serial ports. It is an eight-byte
// header, with request 10 in byte 1, the port in byte 4 and the text's length in byte 6, followed
// by the text itself.
Bytes serialWrite(std::uint8_t port, std::string_view text) {
    Bytes b(8 + text.size(), 0);
    b[0] = 0x40;
    b[1] = 10;
    b[4] = port;
    b[6] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), b.begin() + 8);
    return b;
}
// A read request is the header alone, with request 11 and the number of bytes asked for in byte 6.
// It is written like any other packet, so it shows in writes(), and its count shows again in
// reads().
Bytes serialRead(std::uint8_t port, std::uint8_t length) { return {0x40, 11, 0, 0, port, 0, length, 0}; }
// The relay bits go in byte 2: the tests below close North with 4, South with 2, East with 8 and
// West with 1, and 0 opens them all.
Bytes guidePort(std::uint8_t bits) { return {0x40, 9, bits, 0, 0, 0, 0, 0}; }
Bytes text(std::string_view t) { return Bytes(t.begin(), t.end()); }

class BoxRoute : public ::testing::Test {
protected:
    void SetUp() override {
        auto usb = std::make_unique<testing::ScriptedUsbBackend>(&env.clock);
        u = usb.get();
        u->members = {testing::present("a#vid_0547&pid_0537")};
        setUsbBackend(env.ws().camera, std::move(usb));
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, false), CameraOpenResult::Open);
        // Dropping the opening's own traffic makes every transcript start with the test's first
        // packet.
        u->events.clear();
        // With route 1 and telescope port 1, the telescope's packets below all name port 1.
        link().config.route = 1;
        link().config.telescopePort = 1;
    }
    TelescopeLink& link() { return env.ws().telescope; }
    // The transcript: written blocks as they are, reads as "read n".
    std::vector<Bytes> writes() const {
        std::vector<Bytes> w;
        for (const UsbEvent& e : u->events)
            if (e.kind == UsbEvent::Write) w.push_back(e.bytes);
        return w;
    }
    std::vector<std::size_t> reads() const {
        std::vector<std::size_t> r;
        for (const UsbEvent& e : u->events)
            if (e.kind == UsbEvent::Read) r.push_back(e.count);
        return r;
    }

    testing::TestEnv env;
    testing::ScriptedUsbBackend* u = nullptr;
};

// The replies are used in order: the 33-byte info read gets the object text, and the 1-byte slew
// read gets '0'.
TEST_F(BoxRoute, ALibraryGoToIsPacketsOnTheTelescopePort) {
    u->replies = {text("M31 GAL MAG 3.4#"), text("0")};
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Messier, 31);
    EXPECT_TRUE(s.accepted());
    EXPECT_EQ(writes(), (std::vector<Bytes>{serialWrite(1, "#:LM 0031#"), serialWrite(1, "#:LI#"), serialRead(1, 33),
                                            serialWrite(1, "#:MS#"), serialRead(1, 1)}));
    EXPECT_EQ(reads(), (std::vector<std::size_t>{33, 1}));
    EXPECT_EQ(link().objectInfo, "M31 GAL MAG 3.4");
    // The info is read 200 ms after it was asked for, the slew result 500 ms after the slew.
    EXPECT_EQ(u->events[2].atMs - u->events[1].atMs, 200u);
    // The event indices count writes and reads together, in the order they happened.
    EXPECT_EQ(u->events[5].atMs - u->events[4].atMs, 500u);
}

TEST_F(BoxRoute, ARefusedSlewReads33MoreBytesAfterItsFirst) {
    u->replies = {text("Saturn#"), text("1"), text("Object Below Horizon#")};
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Star, 906);
    // '1' is the first byte, the slew result; the 33-byte read after it brings the mount's reason,
    // and the outcome's text joins the two without the '#'. The first reply, "Saturn#", went to
    // the info read.
    EXPECT_EQ(s.slewResult, '1');
    EXPECT_EQ(s.text, "1Object Below Horizon");
    EXPECT_EQ(reads(), (std::vector<std::size_t>{33, 1, 33}));
}

TEST_F(BoxRoute, AnEmptyBoxIsAskedAgainUntilTheTimeoutAndGivesNoReply) {
    // A hundred empty replies outlast every read the timeout allows, so the scripted backend never
    // runs short.
    for (int i = 0; i < 100; ++i) u->replies.push_back({});
    const std::uint32_t start = env.clock.milliseconds();
    EXPECT_EQ(readSingleReply(link(), 1), ScopeResult::NoReply);
    EXPECT_GE(env.clock.milliseconds() - start, 1000u);
    // The reads come every 20 ms from 0 to 1000 ms inclusive, so 1000 / 20 + 1 = 51.
    EXPECT_EQ(reads().size(), 51u);  // at 0, 20, ..., 1000 ms
    // readSingleReply raises no box of its own.
    EXPECT_TRUE(env.messenger.boxes.empty());
}

TEST_F(BoxRoute, TheTimedGuidePortMoveClosesOneRelayForItsDuration) {
    const std::uint32_t start = env.clock.milliseconds();
    ASSERT_EQ(timedGuidePortMove(link(), GuideDirection::North, 500), ScopeResult::Ok);
    ASSERT_EQ(writes(), (std::vector<Bytes>{guidePort(4), guidePort(0)}));
    // The relay closes 10 ms after the call and stays closed for the 500 ms asked. The call
    // returns only after a further 300 ms rest.
    EXPECT_EQ(u->events[0].atMs - start, 10u);
    EXPECT_EQ(u->events[1].atMs - u->events[0].atMs, 500u);
    EXPECT_EQ(env.clock.milliseconds() - u->events[1].atMs, 300u);
    u->events.clear();
    // The untimed pair closes West's relay and then opens it again; its timing is not checked.
    ASSERT_EQ(startGuidePortMove(link(), GuideDirection::West), ScopeResult::Ok);
    ASSERT_EQ(stopGuidePort(link()), ScopeResult::Ok);
    EXPECT_EQ(writes(), (std::vector<Bytes>{guidePort(1), guidePort(0)}));
}

TEST_F(BoxRoute, WithTheGuidePortDriveATimedMoveSendsNoSerialBytes) {
    // With the guide-port drive, the LX200 move becomes a relay pulse. The bits in the list are
    // ints and are narrowed for the packet.
    link().config.drive = DriveMethod::GuidePort;
    for (auto [d, bits] : {std::pair{GuideDirection::East, 8}, {GuideDirection::South, 2}}) {
        u->events.clear();
        ASSERT_EQ(timedLx200Move(link(), d, 2000), ScopeResult::Ok);
        EXPECT_EQ(writes(), (std::vector<Bytes>{guidePort(static_cast<std::uint8_t>(bits)), guidePort(0)}));
    }
    // Back on the LX200 drive, the same move goes to port 1 as the guide rate, the move and the
    // stop.
    link().config.drive = DriveMethod::Lx200;
    u->events.clear();
    const std::uint32_t start = env.clock.milliseconds();
    ASSERT_EQ(timedLx200Move(link(), GuideDirection::East, 2000), ScopeResult::Ok);
    EXPECT_EQ(writes(),
              (std::vector<Bytes>{serialWrite(1, "#:RG#"), serialWrite(1, "#:Me#"), serialWrite(1, "#:Qe#")}));
    // The move is sent 20 ms after the call, and the stop 2000 ms after the move.
    EXPECT_EQ(u->events[1].atMs - start, 20u);
    EXPECT_EQ(u->events[2].atMs - u->events[1].atMs, 2000u);
}

TEST_F(BoxRoute, TheAccessoryPositionWrapsAndGoesToItsOwnPort) {
    // Even with route 0, the accessory packets go to port 2.
    link().config.route = 0;
    ASSERT_EQ(stepAccessory(link(), AccessoryStep::First), ScopeResult::Ok);
    ASSERT_EQ(stepAccessory(link(), AccessoryStep::Previous), ScopeResult::Ok);
    ASSERT_EQ(stepAccessory(link(), AccessoryStep::Next), ScopeResult::Ok);
    ASSERT_EQ(stepAccessory(link(), AccessoryStep::Next), ScopeResult::Ok);
    // These packets are accessoryCommand(1), (7) and (1), then the position after 1: Previous from
    // position 1 wraps round to 7, and Next from 7 comes back to 1.
    EXPECT_EQ(writes(), (std::vector<Bytes>{serialWrite(2, "\xA5\x01\x01\xA7"), serialWrite(2, "\xA5\x01\x07\xAD"),
                                            serialWrite(2, "\xA5\x01\x01\xA7"), serialWrite(2, "\xA5\x01\x02\xA8")}));
}

TEST_F(BoxRoute, TheAoUnitHangsOnTheRouteAndReadsOneByteOfEcho) {
    // 'H' echoes the command's first letter and raises nothing. 'Z' does not, and it is what the
    // one box shows.
    u->replies = {text("H"), text("Z")};
    const std::uint32_t start = env.clock.milliseconds();
    ASSERT_EQ(aoSend(link(), "HA"), ScopeResult::Ok);
    ASSERT_EQ(aoSend(link(), "HB"), ScopeResult::Ok);
    EXPECT_EQ(writes(),
              (std::vector<Bytes>{serialWrite(1, "HA"), serialRead(1, 1), serialWrite(1, "HB"), serialRead(1, 1)}));
    EXPECT_EQ(env.clock.milliseconds() - start, 100u);  // 50 ms after each
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Return from AO - Z");
}

TEST_F(BoxRoute, AFailedPacketStopsTheOperationAndIsReportedByTheCameraLinkOnce) {
    // With every write failing, the go-to stops at its first packet.
    u->failWrites = true;
    EXPECT_EQ(libraryGoTo(link(), LibraryKind::Messier, 42).result, ScopeResult::SendFailed);
    EXPECT_EQ(writes().size(), 1u);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Could not write ZEBIO Output - try rebooting USB device");
}

}  // namespace
}  // namespace vesperin

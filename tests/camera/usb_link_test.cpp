// Discovery, the transfers' failure paths and the link's opening for a camera command.

#include <gtest/gtest.h>

#include "camera/camera_operations.h"
#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "camera/libusb_backend.h"
#include "camera/scripted_usb_backend.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::missing;
using testing::present;
using testing::ScriptedUsbBackend;

// Tests how the box is found on the USB interface list and how failing transfers are reported,
// using the scripted backend. Discovery scans the list, picks members by the vendor and product
// ids in their paths, opens them and closes any it replaces. It reports each failure in a message
// box and leaves the link without a handle. The later tests open the camera link through the
// workspace, which runs discovery and, for the main camera only, a model query. They then drive
// writes and reads through the camera operations and check the exact blocks written, the messages
// shown and what is kept in the frame buffer after a failure.
class Discovery : public ::testing::Test {
protected:
    // The debug-info test expects these version numbers to appear in the text of its message box.
    DiscoveryResult discover() { return discoverBox(link, usb, settings, env.messenger, OsVersion{6, 2}); }
    // Joining caption and text with ": " lets one comparison check both.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& b : env.messenger.boxes) t.push_back(b.caption + ": " + b.text);
        return t;
    }
    testing::TestEnv env;
    ScriptedUsbBackend usb;
    UsbLink link;
    SettingsRecord settings;
};

TEST_F(Discovery, OpensABoxOfEitherAcceptedProductId) {
    // The two paths differ in form and in product id, and both are accepted, so the ids are read
    // from the path text whatever its prefix.
    for (const char* path : {"\\\\?\\usb#vid_0547&pid_0537#5&1", "usb:1-2#vid_0547&pid_0507"}) {
        // A fresh backend and link for each path keep handles and the found flag from carrying
        // over.
        ScriptedUsbBackend u;
        UsbLink l;
        u.members = {present(path)};
        EXPECT_EQ(discoverBox(l, u, settings, env.messenger), DiscoveryResult::Found) << path;
        EXPECT_TRUE(l.cameraFound);
        EXPECT_EQ(l.vendorIdText, "0547");
    }
    EXPECT_TRUE(env.messenger.boxes.empty());
}

TEST_F(Discovery, SkipsOtherProductsUnlessIgnoreVidPid) {
    usb.members = {present("usb:1-1#vid_046d&pid_c52b")};
    // An unlisted product id gives NotFound together with a message box.
    EXPECT_EQ(discover(), DiscoveryResult::NotFound);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ZAVUZOZUD: USB ZEBIO device not found"}));
    EXPECT_FALSE(link.cameraFound);
    // With ignoreVidPid set, the same member is accepted and its product id is stored as text.
    settings.ignoreVidPid = true;
    EXPECT_EQ(discover(), DiscoveryResult::Found);
    EXPECT_EQ(link.productIdText, "c52b");
}

TEST_F(Discovery, IgnoreVidPidNeverTakesAnotherDeviceInPlaceOfTheBox) {
    settings.ignoreVidPid = true;
    usb.members = {present("usb:1-1#vid_0547&pid_0537"), present("usb:1-2#vid_0403&pid_6001")};
    EXPECT_EQ(discover(), DiscoveryResult::Found);
    // Once the box is found, the other device is not opened even with ignoreVidPid set.
    EXPECT_EQ(usb.opened, (std::vector<std::string>{"usb:1-1#vid_0547&pid_0537"}));  // the serial adapter is left alone
    EXPECT_EQ(*link.deviceHandle, 100);
    // A box that comes after a stand-in still takes its place.
    ScriptedUsbBackend later;
    UsbLink l;
    later.members = {present("usb:1-2#vid_0403&pid_6001"), present("usb:1-1#vid_0547&pid_0507")};
    EXPECT_EQ(discoverBox(l, later, settings, env.messenger), DiscoveryResult::Found);
    EXPECT_EQ(*l.deviceHandle, 101);
    EXPECT_EQ(later.closed, (std::set<UsbHandle>{100}));
}

TEST(RealUsb, OnlyTheBoxOrAFreeDeviceIsOfferedToDiscovery) {
    // The first argument marks the box: it is offered whatever its access, while any other device
    // is offered only when free.
    EXPECT_TRUE(offeredToDiscovery(true, UsbDeviceAccess::HeldByKernelDriver));  // reported, not taken
    EXPECT_TRUE(offeredToDiscovery(true, UsbDeviceAccess::NotOpenable));
    EXPECT_TRUE(offeredToDiscovery(false, UsbDeviceAccess::Free));
    EXPECT_FALSE(offeredToDiscovery(false, UsbDeviceAccess::HeldByKernelDriver));
    EXPECT_FALSE(offeredToDiscovery(false, UsbDeviceAccess::NotOpenable));
}

TEST_F(Discovery, GapsDoNotEndTheScanAndTheLastAcceptedBoxWins) {
    usb.members = {missing(), present("a#vid_0547&pid_0537"), missing(), missing(), present("b#vid_0547&pid_0507")};
    EXPECT_EQ(discover(), DiscoveryResult::Found);
    // Missing members are skipped and both boxes are opened; the later one is kept and the earlier
    // one is closed.
    EXPECT_EQ(usb.opened, (std::vector<std::string>{"a#vid_0547&pid_0537", "b#vid_0547&pid_0507"}));
    EXPECT_EQ(*link.deviceHandle, 101);
    EXPECT_EQ(usb.closed, (std::set<UsbHandle>{100}));  // the superseded one is not left open
}

TEST_F(Discovery, OnlyTwentyMembersAreExamined) {
    // Twenty missing members put the box at index 20, beyond the scanned indices 0 to 19.
    usb.members.assign(20, missing());
    usb.members.push_back(present("late#vid_0547&pid_0537"));
    EXPECT_EQ(discover(), DiscoveryResult::NotFound);
}

TEST_F(Discovery, APathWithoutPidKeepsThePreviousProductId) {
    usb.members = {present("a#vid_0547&pid_0537"), present("no-ids-here")};
    EXPECT_EQ(discover(), DiscoveryResult::Found);
    // The path without ids is still opened, yet the product id text stays the one taken from the
    // first path.
    EXPECT_EQ(usb.opened.size(), 2u);
    EXPECT_EQ(link.productIdText, "0537");
}

TEST_F(Discovery, FailuresEndDiscoveryWithTheirMessages) {
    struct Case {
        bool listAvailable;
        std::vector<UsbInterfaceMember> members;
        DiscoveryResult result;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {false, {}, DiscoveryResult::ListUnavailable, "ZAVUZOZUD: Could not attach to PnP node"},
        {true,
         {present("a#vid_0547&pid_0537"), {UsbInterfaceMember::Kind::PathUnavailable, {}}},
         DiscoveryResult::PathUnavailable,
         "Error: Could not find the system name for this HID device"},
        {true, {present("bad#vid_0547&pid_0537")}, DiscoveryResult::OpenFailed, "Error: Could not open HID device"},
    };
    for (const Case& c : cases) {
        env.messenger.boxes.clear();
        ScriptedUsbBackend u;
        u.listAvailable = c.listAvailable;
        u.members = c.members;
        // The failOpen entry only matters in the third case, the only one with that path.
        u.failOpen = {"bad#vid_0547&pid_0537"};
        UsbLink l;
        // The flag is set false up front, so the check after discovery shows that a failure leaves
        // it false.
        l.cameraFound = false;
        EXPECT_EQ(discoverBox(l, u, settings, env.messenger), c.result);
        std::vector<std::string> shown;
        for (const auto& b : env.messenger.boxes) shown.push_back(b.caption + ": " + b.text);
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
        EXPECT_FALSE(l.cameraFound);
        EXPECT_FALSE(l.deviceHandle);             // nothing half-open is kept
        // Every handle opened during a failed discovery must be closed again; in the second case
        // that is the box opened before the unavailable path.
        EXPECT_EQ(u.closed.size(), u.opened.size());
    }
    // The last case's message, the open failure, uses the Stop icon.
    EXPECT_EQ(env.messenger.boxes.back().icon, BoxIcon::Stop);
}

TEST_F(Discovery, ShowUsbDebugInfoReportsTheFoundBox) {
    settings.showUsbDebugInfo = true;
    usb.members = {present("a#vid_0547&pid_0537")};
    EXPECT_EQ(discover(), DiscoveryResult::Found);
    // The debug text includes handle 100, the first one the backend gives out.
    EXPECT_EQ(texts(), (std::vector<std::string>{"ZAVUZOZUD: Camera Found, \nZEBIO =    100\nO/S =    6.   2"}));
    EXPECT_FALSE(link.legacyPlatform);
}

TEST(CameraLink, NoBoxReportsAndAskingAgainRepeatsDiscovery) {
    testing::TestEnv env;
    auto usb = std::make_unique<ScriptedUsbBackend>();
    ScriptedUsbBackend& u = *usb;
    setUsbBackend(env.ws().camera, std::move(usb));
    // With no members each call runs discovery again, so a not-found result is not remembered.
    EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::NotFound);
    EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::NotFound);
    EXPECT_EQ(u.listings, 2);
    // Each attempt shows two boxes, the discovery message and the link's own message.
    ASSERT_EQ(env.messenger.boxes.size(), 4u);
    EXPECT_EQ(env.messenger.boxes[0].text, "USB ZEBIO device not found");
    EXPECT_EQ(env.messenger.boxes[1].text, "Sorry, No camera found on USB");
}

TEST(CameraLink, TheMainCameraAsksTheModelAfterDiscoveryTheGuiderDoesNot) {
    for (bool main : {true, false}) {
        testing::TestEnv env;
        auto usb = std::make_unique<ScriptedUsbBackend>();
        ScriptedUsbBackend& u = *usb;
        u.members = {present("a#vid_0547&pid_0537")};
        // The two reply bytes come back as 0x1234, low byte first.
        u.replies = {{0x34, 0x12}};
        setUsbBackend(env.ws().camera, std::move(usb));
        EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, main), CameraOpenResult::Open);
        if (main) {
            ASSERT_EQ(u.events.size(), 2u);
            EXPECT_EQ(u.events[0].bytes, (std::vector<std::uint8_t>{0xC0, 0x0E, 0, 0, 0, 0, 2, 0}));
            EXPECT_EQ(u.events[1].count, 2u);
            EXPECT_EQ(env.ws().camera.state.cameraModelWord, 0x1234);
        } else {
            EXPECT_TRUE(u.events.empty());
        }
        // Open stays open: no second discovery.
        EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, main), CameraOpenResult::Open);
        // The second open finds the link already open, so listings stays at one.
        EXPECT_EQ(u.listings, 1);
    }
}

class Transfers : public ::testing::Test {
protected:
    void SetUp() override {
        auto usb = std::make_unique<ScriptedUsbBackend>();
        u = usb.get();
        u->members = {present("a#vid_0547&pid_0537")};
        setUsbBackend(env.ws().camera, std::move(usb));
        // The link is opened without the model query, so no transfers are recorded before a test
        // begins.
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, false), CameraOpenResult::Open);
    }
    testing::TestEnv env;
    ScriptedUsbBackend* u = nullptr;
};

TEST_F(Transfers, AFailingWriteReportsOncePerBlockAndTheSequenceGoesOn) {
    u->failWrites = true;
    EXPECT_EQ(synchroniseCamera(env.ws(), env.ws().camera), CameraResult::WriteFailed);
    // The sync sequence shows only one box although its write failed.
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Could not write ZEBIO Output - try rebooting USB device");
    EXPECT_EQ(u->events.back().kind, testing::UsbEvent::Read);  // the read still follows
}

TEST_F(Transfers, AFailingReadKeepsThePreviousDataButTheExposureKnows) {
    // A first frame arrives; the second read fails and leaves the first one's bytes.
    std::vector<std::uint8_t> first(kBinnedFieldBytes);
    // Multiplying by 7 wraps modulo 256, which gives varied bytes whose later reappearance can be
    // checked.
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i * 7);
    u->replies = {first};
    const ExposureRequest request{{ExposureUnit::Hundredths, 10}, ReadoutMode::Binned2x2, false};
    EXPECT_TRUE(mainCameraExposure(env.ws(), env.ws().camera, request).ok());
    Plane16 before(env.ws().images.rawFrameBuffer.begin(), env.ws().images.rawFrameBuffer.begin() + kBinnedPixels);
    u->failReads = true;
    u->readError = 121;
    // Zeroing the raw buffer first means the final equality shows that the failed exposure filled
    // it again from the first read's bytes.
    std::fill(env.ws().images.rawFrameBuffer.begin(), env.ws().images.rawFrameBuffer.end(), 0);
    MainExposureOutcome second = mainCameraExposure(env.ws(), env.ws().camera, request);
    EXPECT_EQ(second.result, CameraResult::ReadFailed);
    EXPECT_EQ(env.messenger.boxes.back().text, "Error 121 trying to read ZEBIO data from USB\n");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), env.ws().images.rawFrameBuffer.begin()));
}

TEST_F(Transfers, AShortImageReadIsAFailureWithAMessage) {
    u->replies = {std::vector<std::uint8_t>(1000, 0x11)};
    EXPECT_EQ(mainCameraExposure(env.ws(), env.ws().camera, {{ExposureUnit::Thousandths, 5}, ReadoutMode::Binned2x1, false}).result,
              CameraResult::ShortRead);
    // The message gives both the bytes received and the bytes expected.
    EXPECT_EQ(env.messenger.boxes.back().text, "Short read from ZEBIO: 1000 of 436160 bytes\n");
}

TEST_F(Transfers, BoxSerialPortsAndGuidePort) {
    EXPECT_EQ(writeBoxSerial(env.ws(), env.ws().camera, 1, "#:Me#"), CameraResult::Ok);
    EXPECT_EQ(setGuidePort(env.ws(), env.ws().camera, kGuideWest), CameraResult::Ok);
    u->replies = {{'1'}};
    std::string reply;
    EXPECT_EQ(readBoxSerial(env.ws(), env.ws().camera, 0, 1, reply), CameraResult::Ok);
    EXPECT_EQ(reply, "1");
    // 57 characters is refused before any transfer, because only three writes are recorded.
    EXPECT_EQ(writeBoxSerial(env.ws(), env.ws().camera, 0, std::string(57, 'x')), CameraResult::TextTooLong);
    // The three writes are the serial text, the guide port and the command sent before the serial
    // read.
    ASSERT_EQ(u->writes().size(), 3u);
    EXPECT_EQ(u->writes()[0]->bytes, (std::vector<std::uint8_t>{0x40, 10, 0, 0, 1, 0, 5, 0, '#', ':', 'M', 'e', '#'}));
    EXPECT_EQ(u->writes()[1]->bytes, (std::vector<std::uint8_t>{0x40, 9, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(u->writes()[2]->bytes, (std::vector<std::uint8_t>{0x40, 11, 0, 0, 0, 0, 1, 0}));
}

TEST(CameraLink, ExitClosesTheLink) {
    testing::TestEnv env;
    auto usb = std::make_unique<ScriptedUsbBackend>();
    ScriptedUsbBackend& u = *usb;
    u.members = {present("a#vid_0547&pid_0537")};
    setUsbBackend(env.ws().camera, std::move(usb));
    openCameraLink(env.ws(), env.ws().camera, false);
    closeCameraLink(env.ws().camera);
    EXPECT_EQ(u.closed, (std::set<UsbHandle>{100}));
    // Closing both closes handle 100 and clears the link's handle.
    EXPECT_FALSE(env.ws().camera.link.deviceHandle);
}

}  // namespace
}  // namespace vesperin

// The USB trace: one line per transfer at the link, with the clock's time
// since the trace started, the direction, the count and a write's first bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "camera/camera_operations.h"
#include "camera/command_block.h"
#include "camera/scripted_usb_backend.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

TEST(UsbTrace, LineHoldsTimeDirectionCountAndTheFirstSixteenBytesOfAWrite) {
    const std::uint8_t block[20] = {0x40, 0x03, 0x03, 0, 0, 0, 0x0a, 0, 0, 0, 0, 0, 0xf0, 0x02, 0x22, 0x01, 1, 1, 9, 9};
    EXPECT_EQ(usbTraceLine(28200, 'W', 8, block), "28200 W 8 4003030000000a00");
    EXPECT_EQ(usbTraceLine(30000, 'W', 18, block), "30000 W 18 4003030000000a0000000000f0022201");
    EXPECT_EQ(usbTraceLine(30000, 'R', 436160, nullptr), "30000 R 436160");
}

TEST(UsbTrace, EveryTransferOfTheLinkHasItsLineEvenInARunOfClears) {
    testing::TestEnv env;
    env.clock.advance(5000);  // the trace counts from its own start
    auto usb = std::make_unique<testing::ScriptedUsbBackend>(&env.clock);
    usb->members = {testing::present("a#vid_0547&pid_0537")};
    CameraSystem& cs = env.ws().camera;
    setUsbBackend(cs, std::move(usb));
    ASSERT_EQ(openCameraLink(env.ws(), cs, false), CameraOpenResult::Open);
    std::ostringstream lines;
    cs.link.trace = std::make_unique<UsbTrace>(lines, env.clock);
    ASSERT_EQ(synchroniseCamera(env.ws(), cs), CameraResult::Ok);
    ASSERT_EQ(clearCameraUntil(env.ws(), cs, kClearKeep, kMainCamera, 1, env.clock.milliseconds() + 3),
              CameraResult::Ok);
    EXPECT_EQ(lines.str(),
              "0 W 9 400000000000010000\n"
              "0 R 1\n"
              "0 W 8 4001080000000000\n"
              "1 W 8 4001080000000000\n"
              "2 W 8 4001080000000000\n");
}

}  // namespace
}  // namespace vesperin

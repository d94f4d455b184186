// The AO unit's bookkeeping: the ±80 limit, the bump with its throttle and
// half rate, return to centre, centralise, and guide-port mode, through an
// in-process serial peer that records every command (and the box's guide
// port for guide-port mode). Waits run on the virtual clock.

#include "telescope/ao_unit.h"

#include <gtest/gtest.h>

#include "camera/scripted_usb_backend.h"
#include "support/test_platform.h"
#include "telescope/guide_output.h"
#include "telescope/peer_serial_port.h"

namespace vesperin {
namespace {

class AoUnit : public ::testing::Test {
protected:
    void SetUp() override {
        link().pcPort = std::make_unique<PeerSerialPort>([this](std::string_view bytes) {
            commands.emplace_back(bytes);
            return std::string();
        });
        link().config.route = kPcRoute;
        options.defaultRaRate = 6;
        options.defaultDecRate = 8;
    }
    TelescopeLink& link() { return env.ws().telescope; }
    AoStepOutcome step(GuideDirection d, int count) { return aoGuideStep(link(), options, d, count); }

    testing::TestEnv env;
    AoOptions options;
    std::vector<std::string> commands;
};

TEST_F(AoUnit, TwoStepsOf30NorthBumpTheMountOnceAndNotAgainWithin700Ms) {
    EXPECT_EQ(step(GuideDirection::North, 30).bumpLetter, 0);
    const AoStepOutcome second = step(GuideDirection::North, 30);
    EXPECT_EQ(second.bumpLetter, 'N');
    EXPECT_EQ(link().ao.y, 60);  // a bump does not change the positions
    EXPECT_EQ(link().ao.lastBumpLetter, 'N');
    // 400 / 6 = 66, halved: 33.
    EXPECT_EQ(commands, (std::vector<std::string>{"GN00030", "GN00030", "MN00033"}));
    EXPECT_EQ(step(GuideDirection::North, 5).bumpLetter, 0);
    env.clock.advance(700);  // the step and its pause took 50 ms: now 750 ms past the bump
    EXPECT_EQ(step(GuideDirection::North, 5).bumpLetter, 'N');
    EXPECT_EQ(commands, (std::vector<std::string>{"GN00030", "GN00030", "MN00033", "GN00005", "GN00005", "MN00033"}));
}

TEST_F(AoUnit, AStepBeyond80IsNotSentAndItsCountStays) {
    step(GuideDirection::South, 50);
    commands.clear();
    const AoStepOutcome o = step(GuideDirection::South, 31);
    EXPECT_TRUE(o.atLimit);
    EXPECT_TRUE(link().ao.atLimit);
    EXPECT_EQ(link().ao.y, -81);
    EXPECT_TRUE(commands.empty());
    // Steps back bring it in again, and the next one sent clears the flag.
    EXPECT_FALSE(step(GuideDirection::North, 2).atLimit);
    EXPECT_EQ(link().ao.y, -79);
    EXPECT_FALSE(link().ao.atLimit);
    EXPECT_EQ(commands.front(), "GN00002");
    AoGuideOutput output(link(), options);
    EXPECT_EQ(output.guide(GuideDirection::South, 5), GuideResult::NotSent);
    EXPECT_EQ(output.guide(GuideDirection::North, 5), GuideResult::Done);
}

TEST_F(AoUnit, BumpsUseTheMountLettersTheDecRateForXAndHalfRateOnlyWhenChosen) {
    options.halfRate = false;
    swapMountNorthSouth(options.mountLetters);
    swapMountEastWest(options.mountLetters);
    EXPECT_EQ(options.mountLetters, (std::array<char, 4>{'S', 'N', 'W', 'T'}));
    step(GuideDirection::West, 55);
    EXPECT_EQ(commands, (std::vector<std::string>{"GW00055", "MT00050"}));  // 400 / 8 = 50; x < -50: fourth letter
    commands.clear();
    env.clock.advance(1000);
    step(GuideDirection::North, 60);
    // Both axes beyond 50: y's bump (R.A. rate, 400 / 6 = 66) and then x's.
    EXPECT_EQ(commands, (std::vector<std::string>{"GN00060", "MS00066", "MT00050"}));
}

TEST_F(AoUnit, ReturnToCentreStepsBackAndCentraliseSendsK) {
    step(GuideDirection::North, 20);
    step(GuideDirection::West, 30);
    aoMountMove(link(), options, GuideDirection::East, 10);  // counted as a step is
    EXPECT_EQ(link().ao.x, -20);
    commands.clear();
    const std::uint32_t start = env.clock.milliseconds();
    ASSERT_EQ(aoReturnToCentre(link(), options), ScopeResult::Ok);
    EXPECT_EQ(commands, (std::vector<std::string>{"GS00020", "GT00020"}));
    EXPECT_EQ(env.clock.milliseconds() - start, 2 * (61u + 300u));
    EXPECT_EQ(link().ao.y, 0);
    EXPECT_EQ(link().ao.x, 0);
    step(GuideDirection::South, 7);
    ASSERT_EQ(centraliseAo(link(), options), ScopeResult::Ok);
    EXPECT_EQ(commands.back(), "K");
    EXPECT_EQ(link().ao.y, 0);
}

class AoGuidePortMode : public AoUnit {
protected:
    void SetUp() override {
        AoUnit::SetUp();
        auto usb = std::make_unique<testing::ScriptedUsbBackend>(&env.clock);
        u = usb.get();
        u->members = {testing::present("a#vid_0547&pid_0537")};
        setUsbBackend(env.ws().camera, std::move(usb));
        options.guidePortMode = true;
    }
    std::vector<std::uint8_t> relays() const {
        std::vector<std::uint8_t> bits;
        for (const auto* w : u->writes())
            if (w->bytes[1] == 9) bits.push_back(w->bytes[2]);
        return bits;
    }
    testing::ScriptedUsbBackend* u = nullptr;
};

TEST_F(AoGuidePortMode, AStepClosesTheSingleRelayOfItsDirectionAndOpensItAgain) {
    const std::uint32_t start = env.clock.milliseconds();
    step(GuideDirection::East, 120);
    step(GuideDirection::North, 40);
    aoMountMove(link(), options, GuideDirection::West, 10);
    step(GuideDirection::South, 10);
    EXPECT_EQ(relays(), (std::vector<std::uint8_t>{8, 0, 4, 0, 1, 0, 2, 0}));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(link().ao.x, 0);  // not counted in this mode
    EXPECT_EQ(link().ao.y, 0);
    // Each pulse: 10 ms lead, its length, 300 ms rest.
    EXPECT_EQ(env.clock.milliseconds() - start, 4 * 310u + 120 + 40 + 10 + 10);
}

TEST_F(AoGuidePortMode, CentraliseAndReturnToCentreOpenEveryRelay) {
    ASSERT_EQ(centraliseAo(link(), options), ScopeResult::Ok);
    ASSERT_EQ(aoReturnToCentre(link(), options), ScopeResult::Ok);
    EXPECT_EQ(relays(), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace vesperin

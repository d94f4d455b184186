// The mount operations as byte transcripts on a real pseudo-terminal: the
// program's PC serial port on the slave side, a mount played by the test on
// the master side. Waits run on the virtual clock; reads wait for real bytes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "support/test_platform.h"
#include "telescope/mount_operations.h"
#include "telescope/pty_mount.h"
#include "telescope/telescope_control_model.h"
#include "telescope/termios_serial_port.h"

namespace vesperin {
namespace {

// Each test gets a fresh pseudo-terminal mount whose slave path the PC port opens. Every traced
// entry is kept with its virtual time, so pulse lengths are checked from the trace and not from
// real arrival times.
class PcRoute : public ::testing::Test {
protected:
    void SetUp() override {
        link().pcPort = std::make_unique<TermiosSerialPort>(mount.path());
        link().config.route = kPcRoute;
        link().trace = [this](const SerialTraceEntry& e) { trace.push_back(e); };
    }
    TelescopeLink& link() { return env.ws().telescope; }
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& b : env.messenger.boxes) texts.push_back(b.text);
        return texts;
    }
    // Gives the virtual time of the first sent entry with exactly these bytes, so a command sent
    // twice gives its earlier time. A command that was never sent fails the test and gives 0, so
    // the caller's check still runs.
    std::uint32_t sentAt(std::string_view bytes) const {
        for (const SerialTraceEntry& e : trace)
            if (e.direction == TraceDirection::Sent && e.bytes == bytes) return e.timeMs;
        ADD_FAILURE() << "never sent: " << bytes;
        return 0;
    }

    testing::TestEnv env;
    testing::PtyMount mount;
    std::vector<SerialTraceEntry> trace;
};

TEST_F(PcRoute, ATimedMoveSendsGuideRateMoveAndStopAndTimesThePulseFromTheMove) {
    ASSERT_EQ(timedLx200Move(link(), GuideDirection::North, 2000), ScopeResult::Ok);
    // Each of these LX200 commands is five bytes, so 15 bytes are the rate, the move and the stop.
    // receivedAtLeast waits in real time for the mount thread to have them.
    EXPECT_EQ(mount.receivedAtLeast(15), "#:RG##:Mn##:Qn#");
    EXPECT_EQ(sentAt("#:Qn#") - sentAt("#:Mn#"), 2000u);
    // A zero duration still sends all three.
    ASSERT_EQ(timedLx200Move(link(), GuideDirection::West, 0), ScopeResult::Ok);
    // substr(15) drops the first move's bytes and leaves the second move's 15.
    EXPECT_EQ(mount.receivedAtLeast(30).substr(15), "#:RG##:Mw##:Qw#");
}

TEST_F(PcRoute, ManualMovesAndTheFocuserSendTheirInPlaceCommands) {
    // The rate and the direction are taken from the link's command state when the start is sent:
    // Centre gives RC and East gives Me.
    link().commands.rate = Lx200Rate::Centre;
    link().commands.move = GuideDirection::East;
    ASSERT_EQ(manualMoveStart(link()), ScopeResult::Ok);
    link().moving = true;
    // stopAll sends one stop for each axis, in the order north, south, east, west, and clears
    // moving.
    ASSERT_EQ(stopAll(link()), ScopeResult::Ok);
    EXPECT_FALSE(link().moving);
    link().commands.focusSpeed = FocusSpeed::Fast;
    link().commands.focusDirection = FocusDirection::Out;
    ASSERT_EQ(focusStart(link()), ScopeResult::Ok);
    ASSERT_EQ(focusStop(link()), ScopeResult::Ok);
    // Nine five-byte commands: the manual start's two, the four stops, then the focus speed, the
    // focus direction and the focus stop.
    EXPECT_EQ(mount.receivedAtLeast(45), "#:RC##:Me##:Qn##:Qs##:Qe##:Qw##:FF##:F-##:FQ#");
}

TEST_F(PcRoute, ALibraryGoToReadsTheObjectInfoAndTheSlewResult) {
    // The select command has no scripted answer. The info answer and the slew answer are given in
    // order as their triggers arrive.
    mount.answer("#:LI#", "M110 GAL MAG 8.5#");
    mount.answer("#:MS#", "0");
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Messier, 110);
    EXPECT_TRUE(s.accepted());
    EXPECT_EQ(mount.received(), "#:LM 0110##:LI##:MS#");
    EXPECT_EQ(link().objectInfo, "M110 GAL MAG 8.5");
    // The accepted slew beeps once and raises no box.
    EXPECT_EQ(env.beeper.count, 1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(PcRoute, ARefusedSlewKeepsTheMountsText) {
    mount.answer("#:LI#", "Jupiter#");
    mount.answer("#:MS#", "1Object Below Horizon#");
    // The whole slew reply up to its '#' is kept as the outcome's text, and its first character is
    // the result.
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Star, 905);
    EXPECT_FALSE(s.accepted());
    EXPECT_EQ(s.slewResult, '1');
    EXPECT_EQ(s.text, "1Object Below Horizon");
    EXPECT_EQ(mount.received(), "#:LS 0905##:LI##:MS#");
}

TEST_F(PcRoute, ACoordinateGoToReadsTheAnswerToTheSlewNotTheEarlierAcknowledgements) {
    // The mount acknowledges R.A. and Dec with '1' (each once the next '#' ends it) and describes the target.
    mount.answer(":Sr 05:35.0#", "1");
    // Each trigger ends with the '#' that opens the next command, and the script searches on from
    // the end of the last match. That is why the later triggers start at ':' with no '#'.
    mount.answer(":Sd -89*59#", "1");
    mount.answer(":LI#", "RA 05:35.0 DEC -89*59#");
    mount.answer(":MS#", "0");
    const SlewOutcome s = coordinateGoTo(link(), {5, 35, true, -89, 59});
    // Being accepted here means the '0' after the slew was read as its result, and not either of
    // the '1's sent before it.
    EXPECT_TRUE(s.accepted());
    EXPECT_EQ(mount.received(), "#:Sr 05:35.0#:Sd -89*59#:LI##:MS#");
}

TEST_F(PcRoute, TheDialogsRulesDecideWhatIsSentAndRefuseTheRest) {
    TelescopeControlModel model(link());
    struct Case {
        std::string messier, cngc;
        std::string sent;  // "" for a refusal
    };
    // Messier numbers above 110 and CNGC numbers above 7815 are refused. The number is sent with
    // four digits, and a Messier number other than 0 is used in place of the CNGC one.
    const Case cases[] = {
        {"110", "0", "#:LM 0110#"}, {"110", "25", "#:LM 0110#"},  // both given: Messier wins
        {"111", "0", ""},           {"0", "7815", "#:LC 7815#"},
        {"0", "7816", ""},          {"abc", "12", "#:LC 0012#"},  // what is not a number reads as 0
    };
    std::string expected;
    for (const Case& c : cases) {
        if (!c.sent.empty()) {
            // The empty answer to the select only holds the script's place. The info and slew
            // triggers are then matched after this case's select, not after an earlier one.
            mount.answer(c.sent, "");
            mount.answer("#:LI#", "X#");
            mount.answer("#:MS#", "0");
            expected += c.sent + "#:LI##:MS#";
        }
        // The box count taken before the call shows whether this case added exactly one box.
        const std::size_t boxes = env.messenger.boxes.size();
        const GoToOutcome o = model.goToObject(c.messier, c.cngc);
        EXPECT_EQ(o.status, c.sent.empty() ? GoToStatus::Refused : GoToStatus::Sent) << c.messier << "/" << c.cngc;
        if (c.sent.empty()) {
            ASSERT_EQ(env.messenger.boxes.size(), boxes + 1);
            EXPECT_EQ(env.messenger.boxes.back().text, "Object out of range - try again");
            EXPECT_EQ(env.messenger.boxes.back().caption, "Rook_R7C - Control Telescope");
        }
        // After a refusal nothing new arrives, so the wait returns what the earlier cases sent,
        // unchanged.
        EXPECT_EQ(mount.receivedAtLeast(expected.size()), expected);
    }
}

TEST_F(PcRoute, CoordinatesOutsideTheRangesAreRefusedAndTheEdgesAreSent) {
    TelescopeControlModel model(link());
    struct Case {
        CoordinateFields fields;
        std::string sent;  // "" for a refusal
    };
    // Hours run from 0 to 23, minutes from 0 to 59, degrees from -89 to 89 and Dec minutes from 0
    // upwards. The values at these edges are sent, and those just beyond them are refused.
    const Case cases[] = {
        {{"5", "35", "-89", "59"}, "#:Sr 05:35.0#:Sd -89*59"},
        {{"23", "59", "89", "59"}, "#:Sr 23:59.0#:Sd +89*59"},
        {{"0", "0", "-0", "30"}, "#:Sr 00:00.0#:Sd -00*30"},  // the sign of -0 degrees is kept
        {{"5", "35", "-90", "0"}, ""},
        {{"5", "35", "90", "0"}, ""},
        {{"24", "0", "10", "0"}, ""},
        {{"5", "60", "10", "0"}, ""},
        {{"5", "0", "10", "-1"}, ""},
    };
    std::string expected;
    for (const Case& c : cases) {
        if (!c.sent.empty()) {
            // A single trigger covers R.A., Dec and the info request, and its answer "1" serves as
            // the info. The slew then answers '0'.
            mount.answer(c.sent + "#:LI#", "1");
            mount.answer("#:MS#", "0");
            expected += c.sent + "#:LI##:MS#";
        }
        const GoToOutcome o = model.goToCoordinates(c.fields);
        EXPECT_EQ(o.status, c.sent.empty() ? GoToStatus::Refused : GoToStatus::Sent) << c.fields.decDegrees;
        if (c.sent.empty()) {
            EXPECT_EQ(env.messenger.boxes.back().text, kInvalidCoordinatesText);
            EXPECT_EQ(env.messenger.boxes.back().caption, "Rook_R5 - Control Telescope");
        } else {
            EXPECT_TRUE(o.slew.accepted());
        }
        EXPECT_EQ(mount.receivedAtLeast(expected.size()), expected);
    }
}

TEST_F(PcRoute, HoldingAnArrowSendsOneMoveAndReleasingItTheFourStops) {
    TelescopeControlModel model(link());
    // Repeated LineBack events on the east-west bar stand for the arrow held down; only the first
    // one sends anything.
    for (int repeat = 0; repeat < 5; ++repeat) model.arrow(scopeid::kEastWestBar, ArrowEvent::LineBack);
    EXPECT_TRUE(model.moving());
    model.arrow(scopeid::kNorthSouthBar, ArrowEvent::LineForward);  // another arrow while moving: ignored
    model.arrow(scopeid::kEastWestBar, ArrowEvent::End);
    model.arrow(scopeid::kEastWestBar, ArrowEvent::End);  // a second end: nothing more
    EXPECT_FALSE(model.moving());
    // Six commands: the slew rate and the west move from the hold, then the four stops from the
    // first End.
    EXPECT_EQ(mount.receivedAtLeast(30), "#:RS##:Mw##:Qn##:Qs##:Qe##:Qw#");

    // The focus arrow, at the radio's speed: one start while held, the stop on release.
    model.selectRadio(scopeid::kFocusFast);
    // On the focus bar, LineBack drives the focuser in ('+') at the fast speed the radio chose.
    model.arrow(scopeid::kFocusBar, ArrowEvent::LineBack);
    model.arrow(scopeid::kFocusBar, ArrowEvent::LineBack);
    model.arrow(scopeid::kFocusBar, ArrowEvent::End);
    EXPECT_EQ(mount.receivedAtLeast(45).substr(30), "#:FF##:F+##:FQ#");
    EXPECT_EQ(model.checkedFocusRadio(), scopeid::kFocusFast);
}

TEST_F(PcRoute, AMountThatNeverAnswersIsReportedOnceAndNothingHangs) {
    // This test is timed on the real clock, because here the reads wait for bytes that never come.
    const auto start = std::chrono::steady_clock::now();
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Messier, 31);
    EXPECT_EQ(s.result, ScopeResult::NoReply);
    // The go-to reports its missing reply in exactly one box.
    EXPECT_EQ(shown(), std::vector<std::string>{"No reply from the telescope"});
    // The object info alone does not report: the caller decides.
    EXPECT_EQ(objectInfo(link()), ScopeResult::NoReply);
    EXPECT_EQ(shown().size(), 1u);
    // Three reads, each ended by the first-byte timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

TEST_F(PcRoute, APortThatDisappearsGivesOneErrorAndTheNextCommandTriesToOpenAgain) {
    ASSERT_EQ(sendCommand(link(), 0, "#:RG#"), ScopeResult::Ok);
    // Closing the master side makes the next write on the slave side fail.
    mount.hangUp();
    EXPECT_EQ(timedLx200Move(link(), GuideDirection::East, 1000), ScopeResult::SendFailed);
    ASSERT_EQ(shown().size(), 1u);
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // "ERROR -".
    EXPECT_EQ(shown()[0].rfind("ERROR -", 0), 0u) << shown()[0];
    // After the failure the port is closed, so the next command has to open it again.
    EXPECT_FALSE(link().pcPort->isOpen());
    // The device is gone: the open fails, is reported, and nothing is sent.
    EXPECT_EQ(objectInfo(link()), ScopeResult::OpenFailed);
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[1].rfind("ERROR -", 0), 0u);
    EXPECT_EQ(shown()[2], "Open Communications Failed");
}

TEST_F(PcRoute, AnAbsentComPortIsOpenedAgainBeforeEveryCommand) {
    ::setenv("VESPERIN_COM7", "/nonexistent/ttyUSB-vesperin", 1);
    // The environment variable gives COM 7 a device path, which this port, built with no path, is
    // meant to use; the path here does not exist.
    link().pcPort = std::make_unique<TermiosSerialPort>();
    link().config.comNumber = 7;
    EXPECT_EQ(sendCommand(link(), 0, "#:RG#"), ScopeResult::OpenFailed);
    EXPECT_EQ(stopAll(link()), ScopeResult::OpenFailed);
    ::unsetenv("VESPERIN_COM7");
    // Each of the two commands tries the open again and shows the same pair of boxes.
    EXPECT_EQ(shown(), (std::vector<std::string>{"ERROR -2 ", "Open Communications Failed", "ERROR -2 ",
                                                 "Open Communications Failed"}));
    // The trace is empty, so not one byte was sent.
    EXPECT_TRUE(trace.empty());
}

TEST_F(PcRoute, ACommandStartingWithHExpectsAnEcho) {
    // "H" matches the command's first letter and is taken silently. "Q7" does not, and the box
    // shows it.
    mount.answer("HA", "H");
    mount.answer("HB", "Q7");
    ASSERT_EQ(sendCommand(link(), 0, "HA"), ScopeResult::Ok);
    EXPECT_TRUE(shown().empty());
    ASSERT_EQ(sendCommand(link(), 0, "HB"), ScopeResult::Ok);
    EXPECT_EQ(shown(), std::vector<std::string>{"Return from AO - Q7"});
}

TEST_F(PcRoute, AReplyEndsAtItsHashAndTheRestOfTheLineIsDropped) {
    const std::string longText(40, 'x');
    // The first reply is 40 characters and then "#tail". Only the first 33 are kept, and the rest
    // of that line must not be taken as the second reply.
    mount.answer("#:LI#", longText + "#tail");
    // The second answer is written only when a second "#:LI#" arrives, because the script searches
    // on past the first one.
    mount.answer("#:LI#", "second#");
    ASSERT_EQ(objectInfo(link()), ScopeResult::Ok);
    EXPECT_EQ(link().objectInfo, longText.substr(0, 33));
    ASSERT_EQ(objectInfo(link()), ScopeResult::Ok);
    EXPECT_EQ(link().objectInfo, "second");
}

}  // namespace
}  // namespace vesperin

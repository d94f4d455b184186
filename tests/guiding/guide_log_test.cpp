// The guide log byte for byte: the header, a calibration section, and a
// guiding section with a move, a pass without one, a lost star and an AO pass,
// in the layout the common guide-log viewers read.

#include "guiding/guide_log.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vesperin {
namespace {

// Builds the setup both sections share. Fields left unset, such as pixel scale, camera size,
// exposure and mount, keep their defaults, which the expected text prints as N/A, 500 x 290, 1000
// ms and Guide port.
GuideLogSetup setup() {
    GuideLogSetup s;
    // Lock and star start at the same point, so the calibration header prints both as 250.000,
    // 145.500.
    s.lockX = s.starX = 250;
    s.lockY = s.starY = 145.5;
    s.raAngleDeg = 30;
    s.decAngleDeg = 120;
    s.raRate = 8;
    s.decRate = 7.95;
    return s;
}

TEST(GuideLog, ATrainingAndAGuidingRunInTheViewersLayout) {
    testing::TempDir dir;
    // The file name wraps the stamp as vesperin_GuideLog_<stamp>.txt, as checked after closing.
    const auto path = dir.path() / guideLogFileName("2026-12-13_031500");
    GuideLog log;
    // Opening writes the version line with the enabled time, then a blank line.
    ASSERT_TRUE(log.open(path, "2026-12-13 03:15:00"));

    log.calibrationBegins(setup(), "2026-12-13 03:15:02");
    log.calibrationStep({'W', 0, 0, 0, 250, 145.5, 0});
    // Step 1 is 8 px at 30 degrees: 8 cos 30 = 6.928 and 8 sin 30 = 4.000, both written to three
    // decimals.
    log.calibrationStep({'W', 1, 6.9282, 4.0, 256.9282, 149.5, 8.0});
    // Ending writes a West and a North line with the angle to one decimal and the rate to three,
    // then the mount line and a blank line.
    log.calibrationEnds(setup(), "2026-12-13 03:15:40");

    GuideLogSetup guiding = setup();
    // A set pixel scale prints to two decimals, so 2.347 becomes 2.35 arc-sec/px instead of N/A.
    guiding.pixelScale = 2.347;
    guiding.starX = 250.12;
    guiding.starY = 145.46;
    // The parameters text is written verbatim as its own line after the Mount line.
    guiding.parameters = "X guide algorithm = Dead band, Minimum move = 0.030";
    log.guidingBegins(guiding, "2026-12-13 03:16:00");
    GuideLogStep move;
    move.frame = 1;
    move.timeS = 1.07;
    move.dx = 0.12, move.dy = -0.04;
    // Distances are written to three decimals: 0.0839 becomes 0.084 and -0.0946 becomes -0.095.
    // Star mass has no decimals and SNR has two.
    move.raRaw = move.raGuide = 0.0839;
    move.decRaw = move.decGuide = -0.0946;
    move.raDurationMs = 15, move.raDirection = 'W';
    move.decDurationMs = 12, move.decDirection = 'N';
    move.starMass = 10234.4, move.snr = 48.271;
    log.guideStep(move);
    GuideLogStep still;
    still.frame = 2;
    still.timeS = 2.1404;
    still.dx = 0.01, still.dy = -0.0004;  // rounds to zero: no minus sign
    // No guide distances or pulses are set, so the row shows 0.000 guides, 0 durations and empty
    // directions.
    still.raRaw = 0.019, still.decRaw = 0.012;
    still.starMass = 9876, still.snr = 45.1;
    log.guideStep(still);
    GuideLogStep lost;
    lost.frame = 3;
    lost.timeS = 3.21;
    lost.dx = 9;  // nothing of a dropped frame is written but its star
    lost.raDurationMs = 100, lost.raDirection = 'E';
    // The error code and quoted text end the row; a move without an error writes 0 and nothing
    // after it.
    lost.errorCode = kGuideLogStarLost;
    lost.errorText = kGuideLogStarLostText;
    log.guideStep(lost);
    // An info line carries an INFO: prefix and sits between rows.
    log.info("Guiding stopped: the star was lost");
    GuideLogStep ao;
    ao.frame = 4;
    ao.timeS = 4.28;
    // Mount 'A' writes "AO" and fills the XStep and YStep columns, which mount rows leave empty.
    ao.mount = 'A';
    ao.dx = -0.15, ao.dy = 0.05;
    ao.raRaw = ao.raGuide = -0.155, ao.decRaw = ao.decGuide = -0.032;
    ao.xStep = 3, ao.yStep = -1;
    ao.starMass = 9500, ao.snr = 44;
    log.guideStep(ao);
    log.guidingEnds("2026-12-13 03:16:05");
    log.close();

    EXPECT_EQ(path.filename(), "vesperin_GuideLog_2026-12-13_031500.txt");
    EXPECT_EQ(testing::readFile(path),
              std::string("VESPERIN_C version ") + VESPERIN_VERSION +
                  ", Log version 2.5. Log enabled at 2026-12-13 03:15:00\n"
                  "\n"
                  "Calibration Begins at 2026-12-13 03:15:02\n"
                  "Pixel scale = N/A, Binning = 1\n"
                  "Camera = Guider, full size = 500 x 290\n"
                  "Exposure = 1000 ms\n"
                  "Mount = Guide port\n"
                  "Lock position = 250.000, 145.500, Star position = 250.000, 145.500\n"
                  "Direction,Step,dx,dy,x,y,Dist\n"
                  "West,0,0.000,0.000,250.000,145.500,0.000\n"
                  "West,1,6.928,4.000,256.928,149.500,8.000\n"
                  "West calibration complete. Angle = 30.0 deg, Rate = 8.000 px/sec, Parity = N/A\n"
                  "North calibration complete. Angle = 120.0 deg, Rate = 7.950 px/sec, Parity = N/A\n"
                  "Calibration complete, mount = Guide port.\n"
                  "\n"
                  "Guiding Begins at 2026-12-13 03:16:00\n"
                  "Dither = none\n"
                  "Pixel scale = 2.35 arc-sec/px, Binning = 1\n"
                  "Camera = Guider, full size = 500 x 290\n"
                  "Exposure = 1000 ms\n"
                  "Mount = Guide port, connected, guiding enabled, xAngle = 30.0, xRate = 8.000, yAngle = 120.0, "
                  "yRate = 7.950, parity = ?/?\n"
                  "X guide algorithm = Dead band, Minimum move = 0.030\n"
                  "Lock position = 250.000, 145.500, Star position = 250.120, 145.460\n"
                  "Frame,Time,mount,dx,dy,RARawDistance,DECRawDistance,RAGuideDistance,DECGuideDistance,"
                  "RADuration,RADirection,DECDuration,DECDirection,XStep,YStep,StarMass,SNR,ErrorCode,"
                  "ErrorDescription\n"
                  "1,1.070,\"Mount\",0.120,-0.040,0.084,-0.095,0.084,-0.095,15,W,12,N,,,10234,48.27,0\n"
                  "2,2.140,\"Mount\",0.010,0.000,0.019,0.012,0.000,0.000,0,,0,,,,9876,45.10,0\n"
                  "3,3.210,\"DROP\",,,,,,,,,,,,,0,0.00,2,\"Star lost\"\n"
                  "INFO: Guiding stopped: the star was lost\n"
                  "4,4.280,\"AO\",-0.150,0.050,-0.155,-0.032,-0.155,-0.032,0,,0,,3,-1,9500,44.00,0\n"
                  "Guiding Ends at 2026-12-13 03:16:05\n");
}

// A failed open leaves the log closed, and later calls write nothing.
TEST(GuideLog, ALogThatCannotBeCreatedSaysSoAndWritesNothing) {
    testing::TempDir dir;
    GuideLog log;
    EXPECT_FALSE(log.open(dir.path() / "no such folder" / "log.txt", "2026-12-13 03:15:00"));
    EXPECT_FALSE(log.isOpen());
    log.guidingBegins(setup(), "2026-12-13 03:16:00");  // a run goes on without its log
    log.guideStep({});
    log.guidingEnds("2026-12-13 03:16:05");
    // Opening does not create a missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no such folder"));
}

}  // namespace
}  // namespace vesperin

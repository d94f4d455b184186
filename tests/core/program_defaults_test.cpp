/*
 * Checks ProgramDefaults, which edits a SettingsRecord by control number. click applies a
 * control's setting and checked reports its check state. readBackNumber parses a field's text
 * within its limits and numberText formats it back. setAutosaveDirectory checks, creates and
 * stores a folder, reporting a bad one through the messenger.
 */
#include <gtest/gtest.h>

#include "core/program_defaults.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

TEST(ProgramDefaults, ClicksChangeTheRecord) {
    testing::TestEnv env;
    SettingsRecord& r = env.ws().settings;
    ProgramDefaults d(r, env.ws().platform);
    // The checks capture r by reference, so they read the record as it stands after the click.
    struct Case { int id; std::function<bool()> holds; };
    using G = GuideDirection;
    const Case cases[] = {
        {17126, [&] { return r.starMaskRadius == 11; }},
        {17116, [&] {
             return r.windowBackground == WindowBackground::Grey && r.backgroundColour == Rgb{90, 90, 90} &&
                    r.backgroundChanged;
         }},
        {17153, [&] { return r.driveMethod == DriveMethod::GuidePort; }},
        {17188, [&] { return r.mainTrainingTime == 4; }},
        {17193, [&] { return r.guideTrainingTime == 8; }},
        {17174, [&] { return r.minimumDrift == 200; }},
        {17130, [&] { return r.usePcComPort && r.comPortNumber == 2; }},
        {17102, [&] { return !r.pixelOffset; }},
        {17109, [&] { return r.fitsUnsignedInteger; }},
        {17144, [&] { return r.serialDirections[0] == G::South && r.serialDirections[1] == G::North; }},
        {17145, [&] { return r.serialDirections[2] == G::West && r.serialDirections[3] == G::East; }},
        {17168, [&] { return r.aoUnitAvailable && r.guidingMode == GuidingMode::AoUnit; }},
        {17290, [&] { return r.save16BitTiff; }},
    };
    for (const Case& c : cases) {
        d.click(c.id);
        EXPECT_TRUE(c.holds()) << c.id;
        // 17102 clears pixelOffset, so it is left out of the checked test.
        if (c.id != 17102) {
            EXPECT_TRUE(d.checked(c.id)) << c.id;
        }
    }
    // Controls that were never clicked read as unchecked.
    EXPECT_FALSE(d.checked(17124));
    EXPECT_FALSE(d.checked(17129));
    // A second click on 17144 leaves it unchecked.
    d.click(17144);
    EXPECT_FALSE(d.checked(17144));
}

TEST(ProgramDefaults, NumbersAreReadBackWithTheirLimits) {
    testing::TestEnv env;
    SettingsRecord& r = env.ws().settings;
    ProgramDefaults d(r, env.ws().platform);
    // A value above a limit can be accepted and capped: 25 and 40 both store 20, while 25 for
    // 17139 is stored as given.
    EXPECT_TRUE(d.readBackNumber(17137, "25"));
    EXPECT_EQ(r.raBacklash, 20);
    EXPECT_TRUE(d.readBackNumber(17183, "40"));
    EXPECT_EQ(r.guideDecBacklash, 20);
    EXPECT_TRUE(d.readBackNumber(17139, "25"));
    EXPECT_EQ(r.raHysteresis, 25);
    // Text that is not a number, or is out of range, returns false, and raPixelsPerSec reads 6
    // after both.
    EXPECT_FALSE(d.readBackNumber(17135, "abc"));
    EXPECT_FALSE(d.readBackNumber(17135, "99999"));
    EXPECT_EQ(r.raPixelsPerSec, 6);
    // The field text is one more than the stored index: 7 stores 6, numberText gives "7" back, and
    // 8 and 0 are refused.
    EXPECT_TRUE(d.readBackNumber(17169, "7"));
    EXPECT_EQ(r.aoComPortIndex, 6);
    EXPECT_FALSE(d.readBackNumber(17169, "8"));
    EXPECT_FALSE(d.readBackNumber(17169, "0"));
    EXPECT_EQ(d.numberText(17169), "7");
    r.lastAutosaveNumber = 42;
    EXPECT_EQ(d.numberText(17122), "42");
}

TEST(ProgramDefaults, AutosaveDirectory) {
    testing::TestEnv env;
    SettingsRecord& r = env.ws().settings;
    ProgramDefaults d(r, env.ws().platform);
    // A full POSIX path is created and stored in both fields as given.
    const std::string posix = (env.root() / "pictures" / "night1").string();
    EXPECT_TRUE(d.setAutosaveDirectory(posix));
    EXPECT_TRUE(std::filesystem::is_directory(posix));
    EXPECT_EQ(r.autosaveDirectory, posix);
    EXPECT_EQ(r.autosaveDirectoryField, posix);

    EXPECT_TRUE(d.setAutosaveDirectory("images\\m31"));
    EXPECT_EQ(r.autosaveDirectory, "c:\\images\\m31");
    EXPECT_TRUE(std::filesystem::is_directory(env.root() / "images" / "m31"));

    // An empty field restores c:\AUTOSAVE without a message, while the field itself stays empty.
    EXPECT_TRUE(d.setAutosaveDirectory(""));
    EXPECT_EQ(r.autosaveDirectory, "c:\\AUTOSAVE");
    EXPECT_EQ(r.autosaveDirectoryField, "");
    EXPECT_TRUE(env.messenger.boxes.empty());

    testing::writeFile(env.root() / "afile", "x");
    // A missing drive and a path through a plain file are each refused with one message, and the
    // stored folder stays c:\AUTOSAVE.
    for (const char* bad : {"q:\\images", "\\afile\\sub"}) {
        env.messenger.boxes.clear();
        EXPECT_FALSE(d.setAutosaveDirectory(bad)) << bad;
        ASSERT_EQ(env.messenger.boxes.size(), 1u) << bad;
        EXPECT_EQ(env.messenger.boxes[0].text, "Sorry! AutoSave Directory is invalid");
        EXPECT_EQ(r.autosaveDirectory, "c:\\AUTOSAVE");
    }
}

}  // namespace
}  // namespace vesperin

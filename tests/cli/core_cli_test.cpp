/*
 * Runs the command-line program in-process through runCli and checks its exit codes and text: the
 * version line and an unknown command, the settings listing of a new data root (which leaves a
 * settings file of a fixed size in its autosave folder), and a damaged settings file, which makes
 * the settings command fail after printing both messages.
 */
#include <gtest/gtest.h>

#include "core/settings_fields.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::runCli;

TEST(Cli, VersionAndUnknownCommand) {
    std::string out, err;
    EXPECT_EQ(runCli("--version", &out), 0);
    EXPECT_EQ(out, "vesperin-cli 1.2\n");
    EXPECT_NE(runCli("no-such-command", &out, &err), 0);
    EXPECT_NE(err.find("unknown command 'no-such-command'"), std::string::npos);
}

TEST(Cli, SettingsListsEveryFieldOfTheDataRoot) {
    testing::TempDir root;
    std::string out, err;
    ASSERT_EQ(runCli("settings --root " + root.path().string(), &out, &err), 0) << err;
    EXPECT_EQ(std::filesystem::file_size(root.path() / "autosave" / "VESPRINC.ini"), 1344u);
    int lines = 0;
    std::size_t pos = 0;
    for (const SettingsField& f : settingsFields()) {
        // Each search starts at the previous match, so the fields must appear in the output in the
        // order settingsFields() lists them.
        std::size_t at = out.find(f.name, pos);
        ASSERT_NE(at, std::string::npos) << f.name;
        pos = at;
        ++lines;
    }
    // One count per field, so this fixes the number of settings fields at 96.
    EXPECT_EQ(lines, 96);
    EXPECT_NE(out.find("28  194 FITS INSTRUME = \"Corvane Optics CCD\""), std::string::npos) << out;
    EXPECT_NE(out.find("44 1093 Direction letters = \"nsew\""), std::string::npos);
    EXPECT_TRUE(err.empty()) << err;
}

TEST(Cli, SettingsOfADamagedFileReportTheLoadFailure) {
    testing::TempDir root;
    testing::writeFile(root.path() / "autosave" / "VESPRINC.ini", std::string(20, 'y'));
    std::string out, err;
    EXPECT_NE(runCli("settings --root " + root.path().string(), &out, &err), 0);
    EXPECT_NE(err.find("Warning!\nNo INI file found, please set defaults..."), std::string::npos) << err;
    EXPECT_NE(err.find("Unable to load INI file, please delete and try again"), std::string::npos) << err;
}

}  // namespace
}  // namespace vesperin

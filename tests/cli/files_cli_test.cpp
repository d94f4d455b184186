/*
 * Drives the info, convert and hotpixels commands on raw camera files that each test first writes
 * with saveRawFile from the workspace's buffers. The fixture fills the 752 x 580 raw buffer with a
 * repeating ramp and one bright pixel, so info's statistics and each output's size can be
 * predicted. Conversions are checked by file size and by reading bytes back. The colour case
 * compares the converted bitmap with the one the display refresh writes.
 */
#include <gtest/gtest.h>

#include "core/settings_file.h"
#include "files/display_bitmap.h"
#include "files/files_state.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "support/test_platform.h"

namespace vesperin::testing {
namespace {

class FilesCliTest : public ::testing::Test {
protected:
    FilesCliTest() {
        auto& raw = env.ws().images.rawFrameBuffer;
        // Values i % 1000 + 1000 span 1000..1999, and pixel 40000 at 60000 is the only one above
        // them, which gives info's maximum.
        for (std::size_t i = 0; i < kFullPixels; ++i) raw[i] = static_cast<std::uint16_t>(i % 1000 + 1000);
        raw[40000] = 60000;
    }
    std::string root() const { return env.root().string(); }
    std::string path(const std::string& name) const { return (env.root() / name).string(); }
    // Every command gets the fixture's temporary root, so settings and outputs stay inside it.
    int cli(const std::string& args) { return runCli(args + " --root " + root(), &out, &err); }

    TestEnv env;
    std::string out, err;
};

TEST_F(FilesCliTest, InfoTellsLayoutAndStatistics) {
    env.ws().image.binnedFrame = true;
    ASSERT_EQ(saveRawFile(env.ws(), path("~dark")), RawSaveResult::Ok);
    ASSERT_EQ(cli("info " + path("~dark")), 0) << err;
    EXPECT_NE(out.find("layout: raw, header and pixel block"), std::string::npos) << out;
    EXPECT_NE(out.find("binned: yes\ncolour: no\nminimum: 1000\nmaximum: 60000\n"), std::string::npos) << out;

    FilesState files;
    env.ws().settings.fitsObject = "M31";
    files.fits.dateObs = "2024-01-02";
    ASSERT_EQ(writeFits(env.ws(), files.fits, path("m31.fit"), false), FitsWriteResult::Ok);
    ASSERT_EQ(cli("info " + path("m31.fit")), 0) << err;
    EXPECT_NE(out.find("layout: FITS, mono binned"), std::string::npos) << out;
    EXPECT_NE(out.find("OBJECT: M31\n"), std::string::npos) << out;
    EXPECT_NE(out.find("DATE-OBS: 2024-01-02\n"), std::string::npos) << out;
}

TEST_F(FilesCliTest, FailuresPrintTheSystemsMessageAndExitNonZero) {
    writeFile(path("junk"), "not an image at all, and no hot pixel map either");
    EXPECT_NE(cli("info " + path("junk")), 0);
    EXPECT_NE(err.find("You didn't choose a valid KV File"), std::string::npos) << err;
    EXPECT_NE(cli("convert " + path("missing") + " " + path("out.fit")), 0);
    EXPECT_NE(err.find("You didn't choose a valid KV File"), std::string::npos) << err;
    ASSERT_EQ(saveRawFile(env.ws(), path("~a")), RawSaveResult::Ok);
    // The output folder does not exist, so the write fails after the input has loaded.
    EXPECT_NE(cli("convert " + path("~a") + " " + path("no/such/dir/a.fit")), 0);
    EXPECT_NE(err.find("Unable to create file, check disk space"), std::string::npos) << err;
    EXPECT_NE(cli("convert " + path("~a") + " " + path("b") + " --to jpeg"), 0);
    EXPECT_NE(cli("hotpixels " + path("~a") + " " + path("m.hpm") + " --threshold 4999"), 0);
}

TEST_F(FilesCliTest, ConvertFollowsExtensionOrTo) {
    ASSERT_EQ(saveRawFile(env.ws(), path("~a")), RawSaveResult::Ok);
    // Sizes follow from 752 x 580 = 436160 pixels. The raw copy is 10 header bytes plus 872320
    // pixel bytes (872330). This FITS adds 5760 bytes to the pixel bytes. The 8-bit TIFF and BMP
    // hold one byte per pixel after 246 and 1078 extra bytes.
    const std::pair<std::string, std::uintmax_t> cases[] = {
        {"a.fit", 878080},           {"a.FITS", 878080},          {"a.tif", 436406},
        {"a.bmp", 1078 + 436160},    {"~copy", 872330},           {"x --to tiff16", 872586},
        {"y --to flat", 872330},     {"z --to fits-unsigned", 878080},
    };
    // A target like "x --to tiff16" becomes part of one command string that the command line
    // splits, so only the part before the space names the file whose size is checked.
    for (const auto& [target, size] : cases) {
        ASSERT_EQ(cli("convert " + path("~a") + " " + path(target)), 0) << target << err;
        EXPECT_EQ(std::filesystem::file_size(path(target.substr(0, target.find(' ')))), size) << target;
    }
    EXPECT_EQ(readFile(path("~copy")), readFile(path("~a")));
    // The FITS written and read back gives the same raw file again.
    ASSERT_EQ(cli("convert " + path("z") + " " + path("~back")), 0) << err;
    EXPECT_TRUE(readFile(path("~back")) == readFile(path("~a")));
    // The bitmap is the display's grey image: high bytes, bottom row first.
    const std::string bmp = readFile(path("a.bmp"));
    // Rows are stored bottom first, so the last stored row is image row 0. Its first pixel holds
    // 1000, whose high byte is 3.
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[1078 + 579 * 752]), (1000 + 0) >> 8);
}

TEST_F(FilesCliTest, HotPixelsCalculateSaveAndApply) {
    auto& raw = env.ws().images.rawFrameBuffer;
    // A second bright pixel at (100, 100). With 60000 at index 40000, these are the two pixels
    // above the 50000 threshold.
    raw[100 + 752 * 100] = 65000;
    ASSERT_EQ(saveRawFile(env.ws(), path("~dark")), RawSaveResult::Ok);
    ASSERT_EQ(cli("hotpixels " + path("~dark") + " " + path("map.hpm") + " --threshold 50000"), 0) << err;
    EXPECT_NE(out.find("2 hot pixels"), std::string::npos) << out;
    const std::string map = readFile(path("map.hpm"));
    ASSERT_EQ(map.size(), 32u);
    EXPECT_EQ(map.substr(0, 20), "RARAVIVIROdeRivivAzu");

    ASSERT_EQ(cli("convert " + path("~dark") + " " + path("~fixed") + " --hot-pixel-map " + path("map.hpm")), 0) << err;
    ASSERT_EQ(cli("info " + path("~fixed")), 0);
    // Neither hot pixel stays above the ramp after the map is applied, so the maximum falls back
    // to the ramp's 1999.
    EXPECT_NE(out.find("maximum: 1999\n"), std::string::npos) << out;
}

// A colour image's bitmap is the 24-bit display bitmap, byte for byte as the
// display refresh writes it with the data root's settings (here a saturation
// of 7); info gives each plane's range and mean.
TEST_F(FilesCliTest, ColourImageGivesTheColourDisplayBitmapAndPlaneStatistics) {
    Workspace& ws = env.ws();
    auto& planes = ws.images.colourPlanes;
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        planes[kRed][i] = static_cast<std::uint16_t>(i % 40000);
        planes[kGreen][i] = static_cast<std::uint16_t>(20000 + i % 7);
        planes[kBlue][i] = static_cast<std::uint16_t>((i / 752) * 100);
    }
    ws.image.colourImage = true;
    ws.settings.colourSaturation = 7;
    env.makeAutosaveFolder();
    // The settings are saved first so that the command, which reads them from the data root, uses
    // the same saturation of 7 as the display refresh.
    ASSERT_EQ(saveSettings(ws.settings, ws.platform), SettingsResult::Ok);
    ASSERT_EQ(saveRawFile(ws, path("~c")), RawSaveResult::Ok);
    ASSERT_EQ(refreshDisplayFiles(ws), BitmapResult::Ok);
    // 1308534 bytes are 3 bytes for each of the 436160 pixels plus 54.
    const std::string shown = readFile(env.root() / "autosave" / "zavuzozud.bmp");
    ASSERT_EQ(shown.size(), 1308534u);

    ASSERT_EQ(cli("convert " + path("~c") + " " + path("c.bmp")), 0) << err;
    EXPECT_TRUE(readFile(path("c.bmp")) == shown);
    ASSERT_EQ(cli("convert " + path("~c") + " " + path("c-out") + " --to bmp"), 0) << err;
    EXPECT_TRUE(readFile(path("c-out")) == shown);

    ASSERT_EQ(cli("info " + path("~c")), 0) << err;
    EXPECT_NE(out.find("colour: yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("red minimum: 0\nred maximum: 39999\n"), std::string::npos) << out;
    EXPECT_NE(out.find("green minimum: 20000\ngreen maximum: 20006\ngreen mean: 20003."), std::string::npos) << out;
    // Blue is 100 times the row number over rows 0 to 579, so its mean is 289.5 x 100 = 28950.
    // Green cycles through 20000..20006.
    EXPECT_NE(out.find("blue minimum: 0\nblue maximum: 57900\nblue mean: 28950.00\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vesperin::testing

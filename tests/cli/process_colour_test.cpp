// The colour operations of `vesperin-cli process`: their arguments, their
// refusals, and a colour image that comes out of a grey frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_platform.h"

namespace vesperin::testing {

class ProcessColourCliTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    int cli(const std::string& arguments, std::string* err = nullptr) {
        return runCli(arguments + " --root " + path("root"), nullptr, err);
    }
    void SetUp() override {
        // A grey camera raw file (10-byte header and 752 x 580 pixels) of a gentle ramp.
        std::string bytes("NORMAL    ", 10);
        for (int i = 0; i < 436160; ++i) {
            const int v = 8000 + (i % 752) * 10;
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        }
        writeFile(path("grey.raw"), bytes);
        // A colour raw file: the same pixels and three 16-bit planes, red, green, blue.
        for (int plane = 0; plane < 3; ++plane)
            for (int i = 0; i < 436160; ++i) {
                const int v = plane == 0 ? (i % 752) * 80 : 1000 * (plane + 1);
                bytes.push_back(static_cast<char>(v & 0xFF));
                bytes.push_back(static_cast<char>(v >> 8));
            }
        writeFile(path("colour.raw"), bytes);
    }
    // Plane 0 red, 1 green, 2 blue, as the file holds them.
    static int planeValue(const std::string& file, int plane, int x, int y) {
        const std::size_t at = 10 + 872320 * static_cast<std::size_t>(plane + 1) + 2 * static_cast<std::size_t>(x + 752 * y);
        return static_cast<unsigned char>(file[at]) | (static_cast<unsigned char>(file[at + 1]) << 8);
    }
};

TEST_F(ProcessColourCliTest, BadOptionsExitWithTwoAndWriteNothing) {
    for (const char* args : {"synthesize-colour user:30", "synthesize-colour user:1", "synthesize-colour unsharp:7:1",
                             "synthesize-colour unsharp:3:0", "synthesize-colour unsharp:3", "synthesize-colour weak,strong",
                             "synthesize-colour light-pollution,,weak", "synthesize-colour sparkle",
                             "synthesize-colour none view purple", "colour-balance 0:128 0:255:0 0:255:0",
                             "colour-balance 0:301:0 0:255:0 0:255:0", "colour-balance 0:255:0 0:255:0 -11:255:0",
                             "colour-balance 0:255:0 0:255:0 0:255:0 10", "chromatism 4 0 0 0", "chromatism 0 0 0"}) {
        std::string err;
        EXPECT_EQ(cli("process " + path("grey.raw") + " " + path("out.raw") + " " + args, &err), 2) << args;
        EXPECT_TRUE(err.find("bad arguments") != std::string::npos ||
                    err.find("needs its arguments") != std::string::npos)
            << args << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(path("out.raw"))) << args;
    }
}

TEST_F(ProcessColourCliTest, AGreyFrameBecomesAColourFileAndIsNotConvertedTwice) {
    ASSERT_EQ(cli("process " + path("grey.raw") + " " + path("colour.raw") +
                  " synthesize-colour light-pollution,weak,unsharp:3:2,anti-alias view red"),
              0);
    EXPECT_EQ(std::filesystem::file_size(path("colour.raw")), 3489290u);  // pixels and three 16-bit planes

    std::string err;
    EXPECT_EQ(cli("process " + path("colour.raw") + " " + path("again.raw") + " synthesize-colour none", &err), 1);
    EXPECT_NE(err.find("Already Colour Converted"), std::string::npos) << err;
    EXPECT_EQ(cli("process " + path("grey.raw") + " " + path("aa.raw") + " anti-alias", &err), 1);
    EXPECT_NE(err.find("Image not Colour Converted"), std::string::npos) << err;
}

TEST_F(ProcessColourCliTest, BalanceAndChromatismWorkOnTheColourPlanes) {
    ASSERT_EQ(cli("process " + path("colour.raw") + " " + path("balanced.raw") +
                  " colour-balance 0:128:0 0:255:0 0:255:0 5"),
              0);
    const std::string balanced = readFile(path("balanced.raw"));
    ASSERT_EQ(balanced.size(), 3489290u);
    for (int x : {0, 100, 409, 410, 751}) {
        const long v = x * 80;
        EXPECT_EQ(planeValue(balanced, 0, x, 7), v < 32768 ? v * 65535 / 32768 : 65535) << x;
        EXPECT_EQ(planeValue(balanced, 1, x, 7), 2000);
        EXPECT_EQ(planeValue(balanced, 2, x, 7), 3000);
    }

    ASSERT_EQ(cli("process " + path("colour.raw") + " " + path("shifted.raw") + " chromatism 3 0 0 0"), 0);
    const std::string shifted = readFile(path("shifted.raw"));
    EXPECT_EQ(planeValue(shifted, 0, 100, 300), 103 * 80);
    EXPECT_EQ(planeValue(shifted, 0, 749, 300), 749 * 80);  // the last three columns keep their values

    EXPECT_EQ(cli("process " + path("colour.raw") + " " + path("h.raw") + " balance-histogram view blue"), 0);
    std::string err;
    for (const char* op : {"balance-histogram", "chromatism 1 0 0 0", "colour-balance 0:128:0 0:255:0 0:255:0"}) {
        EXPECT_EQ(cli("process " + path("grey.raw") + " " + path("no.raw") + " " + op, &err), 1) << op;
        EXPECT_NE(err.find("Image not Colour Converted"), std::string::npos) << err;
    }
}

// The simulated sensor's colour mosaic, end to end: a frame of the white and
// the red star through `capture` and `synthesize-colour`. A short exposure
// keeps the stars in the range where the decoding gives no negative channels
// (which it marks white).
TEST_F(ProcessColourCliTest, TheSimulatedWhiteStarComesOutWhiteAndTheRedStarRed) {
    ASSERT_EQ(cli("capture " + path("sky.fit") + " --simulator --mode progressive --unit h --count 10"), 0);
    ASSERT_EQ(cli("process " + path("sky.fit") + " " + path("sky.raw") + " synthesize-colour none"), 0);
    const std::string colour = readFile(path("sky.raw"));
    ASSERT_EQ(colour.size(), 3489290u);
    // Each plane's light above its sky, summed over a box around the star (hard-case positions).
    auto light = [&](int plane, int cx, int cy) {
        std::vector<int> sky;
        for (int y = cy - 30; y < cy + 30; ++y)
            for (int x = cx - 40; x < cx - 20; ++x) sky.push_back(planeValue(colour, plane, x, y));
        std::nth_element(sky.begin(), sky.begin() + static_cast<std::ptrdiff_t>(sky.size() / 2), sky.end());
        const double level = sky[sky.size() / 2];
        double sum = 0;
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x) sum += planeValue(colour, plane, x, y) - level;
        return sum;
    };
    const double wr = light(0, 150, 120), wg = light(1, 150, 120), wb = light(2, 150, 120);
    const double top = std::max({wr, wg, wb});
    for (double c : {wr, wg, wb}) EXPECT_GT(c, 0.9 * top) << wr << " " << wg << " " << wb;
    const double rr = light(0, 640, 110), rg = light(1, 640, 110), rb = light(2, 640, 110);
    EXPECT_GT(rr, 0);
    EXPECT_GE(rr, 2 * rg) << rr << " " << rg << " " << rb;
    EXPECT_GE(rr, 2 * rb) << rr << " " << rg << " " << rb;
}

}  // namespace vesperin::testing

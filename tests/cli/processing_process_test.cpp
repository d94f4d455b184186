/*
 * Drives the vesperin-cli binary end to end on synthetic 752 × 580 raw frames kept in a temp
 * folder. Each test writes its input files, runs a command through `cli`, which appends `--root`
 * pointing into that folder, and checks the exit status, the printed text and the output pixels.
 * rawImage and pixel share one byte layout, a 10-byte header followed by little-endian 16-bit
 * pixels in row order, so they must change together. The exit codes the tests expect are 0 for
 * success, 1 for a refusal or failure, and 2 for bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_platform.h"

namespace vesperin::testing {

namespace {

// A camera raw file with a 10-byte header: the pixel values come from `value(x, y)`.
template <typename F>
std::string rawImage(F value, const char* header = "NORMAL    ") {
    // The string constructor copies exactly 10 bytes, so a header must be at least 10 characters
    // long; the default is padded with spaces to reach that.
    std::string bytes(header, 10);
    // 872330 = 10 header bytes + 752 × 580 pixels × 2 bytes, the full file size the first test
    // checks its output against.
    bytes.reserve(872330);
    for (int y = 0; y < 580; ++y)
        for (int x = 0; x < 752; ++x) {
            // The value is cut to 16 bits and written low byte first, so a negative or oversized v
            // wraps instead of failing.
            const int v = value(x, y);
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    return bytes;
}

int pixel(const std::string& raw, int x, int y) {
    // Byte offset of a pixel: the header plus two bytes per pixel in row-major order; for example
    // (400, 300) gives 10 + 2 × (400 + 225600) = 452010.
    const std::size_t at = 10 + 2 * static_cast<std::size_t>(x + 752 * y);
    // Each byte is cast to unsigned char before combining, so bytes of 0x80 and up don't
    // sign-extend into the result.
    return static_cast<unsigned char>(raw[at]) | (static_cast<unsigned char>(raw[at + 1]) << 8);
}

// A star image: 3000 background plus a peak of 20000 × exp(−d²/4), cut off where d² ≥ 60, so the
// pixel at the exact centre is 23000.
int starAt(int x, int y, double cx, double cy) {
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return 3000 + (d2 < 60 ? static_cast<int>(20000 * std::exp(-d2 / 4.0)) : 0);
}

}  // namespace

class ProcessCliTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    // Every command gets `--root` inside the temp folder, so runs in different tests never share
    // that root.
    int cli(const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr) {
        return runCli(arguments + " --root " + path("root"), out, err);
    }
    void SetUp() override {
        // The ramp wraps at 16 bits; for example (751, 579) gives 86366 & 0xFFFF = 20830.
        writeFile(path("ramp.raw"), rawImage([](int x, int y) { return (x * 37 + y * 101) & 0xFFFF; }));
        writeFile(path("dark.raw"), rawImage([](int, int) { return 1000; }));
    }
};

TEST_F(ProcessCliTest, OperationsRunInOrderWithTheMenuResults) {
    ASSERT_EQ(cli("process " + path("ramp.raw") + " " + path("out.raw") + " invert dark " + path("dark.raw") +
                  " undo"),
              0);
    const std::string out = readFile(path("out.raw"));
    ASSERT_EQ(out.size(), 872330u);
    // Expected values are the inverted ramp, 2 × (32767 − v/2); for (400, 300), v = 45100 gives
    // 20434, and (0, 0) gives 65534.
    for (auto [x, y] : {std::pair{0, 0}, {751, 0}, {400, 300}, {751, 579}}) {
        const int v = (x * 37 + y * 101) & 0xFFFF;
        EXPECT_EQ(pixel(out, x, y), 2 * (32767 - v / 2)) << x << "," << y;  // undo took the dark away again
    }
}

// The FITS output must carry one history line per operation, with its arguments; the median's
// second argument 6 appears as power 0.6, and label M42 adds no line checked here.
TEST_F(ProcessCliTest, HistoryLinesReachTheFitsFile) {
    ASSERT_EQ(cli("process " + path("ramp.raw") + " " + path("out.fit") +
                  " normal-stretch 10 200 median 1 6 unsharp 3 2 label M42 gaussian"),
              0);
    const std::string fits = readFile(path("out.fit"));
    for (const char* line : {"Normal Stretch : max 200 ,min 10", "Median Filter : rad 1 ,power 0.6",
                             "Unsharp Mask : rad 3 ,power 2", "Gaussian Filter"})
        EXPECT_NE(fits.find(line), std::string::npos) << line;
}

TEST_F(ProcessCliTest, RefusalsAndBadArgumentsWriteNothing) {
    std::string err;
    // Both stretches are given, but the colour operation is refused because the image was never
    // colour converted; exit 1 and no output file.
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("a.raw") + " sine-stretch lowpass-colour", nullptr, &err), 1);
    EXPECT_NE(err.find("Sorry, Image is not colour converted"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("a.raw")));
    // Exit 2 for arguments the command refuses to parse: a rejected median pair, an unknown
    // operation, and a stretch missing its second bound.
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("b.raw") + " median 4 6"), 2);
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("b.raw") + " sharpen"), 2);
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("b.raw") + " normal-stretch 10"), 2);
    // A missing dark frame is a run-time failure (1), not a usage error (2).
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("b.raw") + " dark " + path("missing.raw")), 1);
    writeFile(path("binned.raw"), rawImage([](int, int) { return 5; }, "BINNED    "));
    // The binned header on the flat frame against an unbinned image produces this refusal; the
    // expected message text names a darkframe even for a flat.
    EXPECT_EQ(cli("process " + path("ramp.raw") + " " + path("b.raw") + " flat " + path("binned.raw"), nullptr, &err), 1);
    EXPECT_NE(err.find("Darkframe is binned, image is not binned"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("b.raw")));
}

// Both stars peak at 23000, so 23000 at A's centre shows B's star was moved onto it before
// averaging; the background 3000 averages to itself.
TEST_F(ProcessCliTest, MergeAveragesTwoImagesOnTheirMarks) {
    writeFile(path("a.raw"), rawImage([](int x, int y) { return starAt(x, y, 300, 200); }));
    writeFile(path("b.raw"), rawImage([](int x, int y) { return starAt(x, y, 306, 196); }));
    ASSERT_EQ(cli("process " + path("a.raw") + " " + path("m.raw") + " merge " + path("b.raw") +
                  " 299 201 307 195 average centre"),
              0);
    const std::string out = readFile(path("m.raw"));
    EXPECT_EQ(pixel(out, 300, 200), 23000);
    EXPECT_EQ(pixel(out, 100, 100), 3000);
}

TEST_F(ProcessCliTest, CentroidPrintsTheCentreOrTheFailure) {
    // The true centre is (300.3, 200.6), against which the whole-pixel and fractional outputs
    // below are checked.
    writeFile(path("s.raw"), rawImage([](int x, int y) { return starAt(x, y, 300.3, 200.6); }));
    std::string out, err;
    ASSERT_EQ(cli("centroid " + path("s.raw") + " 302 199", &out), 0);
    // Without --fractional the centre is given in whole pixels and the tenths are printed as 0, 0.
    EXPECT_EQ(out, "x = 300, y = 201, tenths = 0, 0\n");
    ASSERT_EQ(cli("centroid " + path("s.raw") + " 302 199 --fractional --radius 7", &out), 0);
    // Only the prefix is compared, so the y tenths figure is left free while x = 300.3 is pinned.
    EXPECT_EQ(out.rfind("x = 300, y = 200, tenths = 3, ", 0), 0u) << out;
    // A mark at x = 3 is too near the left edge for the search box, so the run fails before
    // looking for a star.
    EXPECT_EQ(cli("centroid " + path("s.raw") + " 3 199", &out, &err), 1);
    EXPECT_NE(err.find("Find centre failed - outside image area"), std::string::npos);
    // (600, 400) holds only the flat 3000 background, so there is no star to centre on.
    EXPECT_EQ(cli("centroid " + path("s.raw") + " 600 400", &out, &err), 1);
    EXPECT_NE(err.find("Sorry, Nothing found to centre on - exposure continuing"), std::string::npos);
}

TEST_F(ProcessCliTest, StackReportsEachFrame) {
    writeFile(path("f1.raw"), rawImage([](int x, int y) { return starAt(x, y, 300, 200); }));
    writeFile(path("f2.raw"), rawImage([](int x, int y) { return starAt(x, y, 304, 202); }));
    std::string out;
    // Sums the frames, aligned on the star marked at (300, 200).
    ASSERT_EQ(cli("stack " + path("sum.raw") + " " + path("f1.raw") + " " + path("f2.raw") + " --star 300 200", &out), 0);
    EXPECT_EQ(out, "frame 1 " + path("f1.raw") + ": 0 added\nframe 2 " + path("f2.raw") + ": 0 added\n");
    const std::string sum = readFile(path("sum.raw"));
    // Both peaks land on (304, 202) in the sum: 23000 + 23000 = 46000.
    EXPECT_EQ(pixel(sum, 304, 202), 46000);
    // The profile method looks at rows 100..199 and columns 200..299.
    writeFile(path("g1.raw"), rawImage([](int x, int y) { return starAt(x, y, 250, 150); }));
    // Both stars sit inside the profile window, with the second 4 columns right and 2 rows down of
    // the first.
    writeFile(path("g2.raw"), rawImage([](int x, int y) { return starAt(x, y, 254, 152); }));
    ASSERT_EQ(cli("stack " + path("avg.raw") + " " + path("g1.raw") + " " + path("g2.raw") + " --average --alternative", &out), 0);
    EXPECT_NE(out.find("g2.raw: 0 added"), std::string::npos) << out;
    // With --average the aligned peak stays 23000, at the first frame's star position.
    EXPECT_EQ(pixel(readFile(path("avg.raw")), 250, 150), 23000);
}

}  // namespace vesperin::testing

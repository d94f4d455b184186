// The command line as a person expects it: an error names the file and the
// system's cause beside the program's own message; unknown options, extra
// arguments and numbers out of range are refused with exit 2, naming them; a
// broken settings file never blocks a command; an output's name and its
// format always agree; the standard FITS writers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "files/raw_file.h"
#include "support/test_platform.h"

namespace vesperin::testing {
namespace {

// Fixture shared by these tests: a ramped raw frame with one star, saved as ~a in the temporary
// root before each test.
class InteropCliTest : public ::testing::Test {
protected:
    InteropCliTest() {
        env.makeAutosaveFolder();
        auto& raw = env.ws().images.rawFrameBuffer;
        for (std::size_t i = 0; i < kFullPixels; ++i) raw[i] = static_cast<std::uint16_t>(i % 1000 + 1000);
        // A star at (300, 200).
        for (int y = 190; y < 211; ++y)
            for (int x = 290; x < 311; ++x) {
                const double r2 = (x - 300) * (x - 300) + (y - 200) * (y - 200);
                // The Gaussian peak of 30000 sits at (300, 200) over a 21 x 21 box. At the centre
                // the ramp gives 1700, so the pixel reaches 31700 and stays within 16 bits.
                raw[static_cast<std::size_t>(x + 752 * y)] += static_cast<std::uint16_t>(30000 * std::exp(-r2 / 8));
            }
        EXPECT_EQ(saveRawFile(env.ws(), path("~a")), RawSaveResult::Ok);
    }
    std::string path(const std::string& name) const { return (env.root() / name).string(); }
    int cli(const std::string& args) { return runCli(args + " --root " + env.root().string(), &out, &err); }

    TestEnv env;
    std::string out, err;
};

TEST_F(InteropCliTest, ErrorsNameTheFileAndTheCause) {
    std::filesystem::create_directories(path("folder"));
    writeFile(path("junk"), "junk");
    // A standard FITS header whose data is cut short.
    std::string header;
    // FITS header cards are 80 characters each, and the header is padded with spaces to one
    // 2880-byte block.
    for (const char* c :
         {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
          "NAXIS1  =                  752", "NAXIS2  =                  580", "END"}) {
        std::string card = c;
        card.resize(80, ' ');
        header += card;
    }
    header.resize(2880, ' ');
    // 7880 bytes are the 2880-byte header plus 5000 data bytes, while BITPIX 16 at 752 x 580
    // announces 2880 + 872320 = 875200.
    writeFile(path("cut.fits"), header + std::string(5000, '\0'));
    writeFile(path("locked"), std::string(100, 'x'));
    // With no permissions the file cannot be opened by a user other than root, which the end of
    // the test checks.
    std::filesystem::permissions(path("locked"), std::filesystem::perms::none);
    struct Case {
        std::string file;
        std::vector<std::string> said;
    } cases[] = {
        {"missing", {"You didn't choose a valid KV File", path("missing") + ": No such file or directory"}},
        {"folder", {"You didn't choose a valid KV File", path("folder") + ": Is a directory"}},
        {"junk",
         {"You didn't choose a valid KV File",
          path("junk") +
              ": not an image (4 bytes: none of the camera's file lengths, and no FITS, TIFF or PNG image)"}},
        {"cut.fits", {"cut.fits is a FITS image, truncated: the file holds 7880 bytes, its header announces 875200"}},
    };
    // Each unreadable input must fail the same way, with exit 1 and the same messages, whether
    // info, convert or process reads it.
    for (const Case& c : cases)
        for (const std::string& line : {"info " + path(c.file), "convert " + path(c.file) + " " + path("out.fit"),
                                        "process " + path(c.file) + " " + path("out.fit") + " invert"}) {
            EXPECT_EQ(cli(line), 1) << line;
            // The path and the system's reason appear beside the program's fixed message. The
            // truncated FITS has its own message, which names the file itself.
            for (const std::string& text : c.said) EXPECT_NE(err.find(text), std::string::npos) << line << "\n" << err;
        }
    // Root reads every file: the permission case only means something for another user.
    if (::geteuid() != 0) {
        EXPECT_EQ(cli("info " + path("locked")), 1);
        EXPECT_NE(err.find(path("locked") + ": Permission denied"), std::string::npos) << err;
    }
}

TEST_F(InteropCliTest, UnknownOptionsExtraArgumentsAndRangesExitTwo) {
    const std::string a = path("~a");
    struct Case {
        std::string args;
        std::string said;
    } cases[] = {
        {"convert " + a + " " + path("b") + " " + path("c"),
         "convert takes 2 arguments; unexpected '" + path("c") + "'"},
        {"info " + a + " x y", "info takes 1 argument; unexpected 'x' 'y'"},
        {"convert " + a + " " + path("b") + " --bogus", "unknown option '--bogus' for convert"},
        {"centroid " + a + " 300 200 --fast", "unknown option '--fast' for centroid"},
        {"capture " + path("c.fit") + " --simulator --count 0",
         "--count 0 is out of range: a whole number from 1 to 32767"},
        {"capture " + path("c.fit") + " --simulater", "unknown option '--simulater' for capture"},
        {"centroid " + a + " 9999 10", "x 9999 is outside the image (0..751)"},
        {"centroid " + a + " 10 580", "y 580 is outside the image (0..579)"},
        {"centroid " + a + " 10 10 --guider 1", "centroid takes 3 arguments; unexpected '1'"},
        {"settings extra", "settings takes 0 arguments; unexpected 'extra'"},
    };
    for (const Case& c : cases) {
        // Usage errors exit 2, distinct from the 1 of a file that cannot be read, and each message
        // carries the program-name prefix.
        EXPECT_EQ(cli(c.args), 2) << c.args;
        EXPECT_NE(err.find("vesperin-cli: " + c.said), std::string::npos) << c.args << "\n" << err;
    }
    // The refused capture commands must not create their output file.
    EXPECT_FALSE(std::filesystem::exists(path("c.fit")));
}

TEST_F(InteropCliTest, OutputNamesAndFormatsAgree) {
    const std::string a = path("~a");
    struct Case {
        std::string args;
        std::string said;
    } cases[] = {
        {"convert " + a + " " + path("o.fits") + " --to tiff",
         "the extension .fits names another kind of file than --to tiff"},
        {"convert " + a + " " + path("o.tif") + " --to fits-standard", "the extension .tif names another kind of file"},
        {"convert " + a + " " + path("o.bmp") + " --to raw", "the extension .bmp names another kind of file"},
        {"convert " + a + " " + path("o.img") + " --to fits", "the extension .img does not name a fits file"},
        {"convert " + a + " " + path("o.png"), ".png files are read, not written"},
        {"process " + a + " " + path("o.fit") + " invert --to bmp", "the extension .fit names another kind of file"},
        {"capture " + path("o.tif") + " --simulator --to fits-float", "the extension .tif names another kind of file"},
        {"guider-capture " + path("g.fit") + " --simulator", "guider-capture writes the guider bitmap; name it .bmp"},
    };
    // Each mismatch between the output extension and --to, or an extension no writer produces,
    // exits 2 before anything is written, as the loop after this one checks.
    for (const Case& c : cases) {
        EXPECT_EQ(cli(c.args), 2) << c.args;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.args << "\n" << err;
    }
    for (const char* name : {"o.fits", "o.tif", "o.bmp", "o.img", "o.png", "o.fit", "g.fit"})
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    // Agreeing names: a FITS extension for the standard writers, none at all for any format.
    const std::pair<std::string, std::uintmax_t> written[] = {
        {"s.fits --to fits-standard", 2880 + 872640},
        {"f.FIT --to fits-float", 2880 + 1745280},
        {"n --to fits-standard", 2880 + 872640},
        {"t.tiff --to tiff16", 872586},
    };
    // The standard writer puts a 2880-byte header before the 872320 pixel bytes and pads them to
    // 872640, a multiple of 2880. The float writer's 1745280 is the multiple of 2880 just above 4
    // x 436160. The 16-bit TIFF adds 266 bytes to 872320.
    for (const auto& [target, size] : written) {
        ASSERT_EQ(cli("convert " + a + " " + path(target)), 0) << target << err;
        // As in the other convert cases, only the name before the space is a file.
        EXPECT_EQ(std::filesystem::file_size(path(target.substr(0, target.find(' ')))), size) << target;
    }
    // A frame captured from the simulator goes straight to the standard FITS writer, and info
    // recognises that layout when it reads the file back.
    ASSERT_EQ(cli("capture " + path("frame.fits") + " --simulator --to fits-standard"), 0) << err;
    ASSERT_EQ(cli("info " + path("frame.fits")), 0) << err;
    EXPECT_NE(out.find("layout: standard FITS"), std::string::npos) << out;
}

TEST_F(InteropCliTest, DarkFramesMayComeFromOtherPrograms) {
    auto& raw = env.ws().images.rawFrameBuffer;
    // The starred frame is copied before the buffer is overwritten with a flat dark of 500.
    const Plane16 image = raw;
    std::fill_n(raw.begin(), kFullPixels, 500);
    ASSERT_EQ(saveRawFile(env.ws(), path("~dark")), RawSaveResult::Ok);
    // The dark goes through the standard FITS writer, so process must accept a dark from a FITS
    // file and not only from a raw file.
    ASSERT_EQ(cli("convert " + path("~dark") + " " + path("dark.fits") + " --to fits-standard"), 0) << err;
    ASSERT_EQ(cli("process " + path("~a") + " " + path("~out") + " dark " + path("dark.fits")), 0) << err;
    const std::string out = readFile(path("~out"));
    for (std::size_t i : {0u, 1000u, 300u + 752u * 200u}) {
        // Output pixels are little-endian 16-bit values after the raw file's 10-byte header.
        const auto v = static_cast<std::uint16_t>(static_cast<std::uint8_t>(out[10 + 2 * i]) |
                                                  static_cast<std::uint8_t>(out[11 + 2 * i]) << 8);
        // Every pixel of the frame is at least 1000, so subtracting 500 never goes below zero. At
        // the star centre, 31700 becomes 31200.
        EXPECT_EQ(v, image[i] - 500) << i;
    }
}

TEST_F(InteropCliTest, ABrokenSettingsFileNeverBlocksACommand) {
    // The file goes into the autosave folder the fixture made, at the settings file's own path,
    // but is too short to load.
    writeFile(env.root() / "autosave" / "VESPRINC.ini", "too short");
    const std::string a = path("~a");
    const std::string commands[] = {
        "info " + a,
        "convert " + a + " " + path("b.fit"),
        "process " + a + " " + path("p") + " invert",
        "centroid " + a + " 300 200",
        "stack " + path("s") + " " + a + " " + a + " --star 300 200",
        "capture " + path("c.fit") + " --simulator",
    };
    for (const std::string& c : commands) {
        EXPECT_EQ(cli(c), 0) << c << "\n" << err;
        const std::string message = "Unable to load INI file, please delete and try again";
        const auto first = err.find(message);
        EXPECT_NE(first, std::string::npos) << c << "\n" << err;
        // Searching again from one past the first match must fail, so the warning appears exactly
        // once in each command's error output.
        EXPECT_EQ(err.find(message, first + 1), std::string::npos) << c << ": reported more than once\n" << err;
    }
}

}  // namespace
}  // namespace vesperin::testing

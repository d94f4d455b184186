// Our files as programs written elsewhere read them: fitsverify, astropy,
// tiffinfo and PIL. A test is skipped, saying why, only when its tool is missing.

#include <sstream>

#include "files/colour_bitmap.h"
#include "files/fits_file.h"
#include "files/grey_bitmap.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

// rfind starting at 0 can only match at position 0, so this keeps the lines that begin with
// prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

class ExternalReaders : public FilesTest {
protected:
    ExternalReaders() {
        // Every 16-bit value appears, 0 and 65,535 among them.
        auto& raw = ws().images.rawFrameBuffer;
        // 40503 is odd, so i times it modulo 65536 runs through every 16-bit value in each run of
        // 65536 pixels, and the full frame holds more pixels than that.
        for (std::size_t i = 0; i < kFullPixels; ++i) raw[i] = static_cast<std::uint16_t>(i * 40503u);
        raw[0] = 0;
        // Index 0 already gets 0; setting both pins the two ends in the first two pixels.
        raw[1] = 65535;
    }
    template <typename T>
    std::filesystem::path expected(const std::string& name, const T* values, std::size_t count) {
        // The values, in host byte order, are what the checking script compares the image with.
        std::string bytes(reinterpret_cast<const char*>(values), count * sizeof(T));
        writeFile(file(name), bytes);
        return file(name);
    }
    RunResult check(const std::string& reader, const std::filesystem::path& image, const std::filesystem::path& values,
                    const char* type, int channels) {
        // Callers treat exit status 0 as a match between the reader's pixels and the values file.
        return run("/usr/bin/python3 " + std::string(VESPERIN_SOURCE_DIR) + "/scripts/check_image_file.py " + reader +
                   " " + image.string() + " " + values.string() + " " + type + " " + std::to_string(channels));
    }
};

TEST_F(ExternalReaders, FitsverifyFindsOnlyTheErrorsTheFixedFormatCarries) {
    if (!haveCommand("fitsverify")) GTEST_SKIP() << "fitsverify is not installed (Debian package fitsverify)";
    // Without DATE-OBS, the 11th keyword draws an error; the data fill error comes with every
    // case, and for a binned frame it reads as "Data fill area invalid".
    const std::string dateError = "*** Error:   Keyword #11, DATE-OBS: (from CFITSIO error stack:)";
    struct Case {
        bool binned, unsignedFormat;
        std::string date;
        std::vector<std::string> errors;
    } cases[] = {
        {false, false, "", {dateError, "*** Error:   checking data fill: error reading from FITS file"}},
        {false, true, "", {dateError, "*** Error:   checking data fill: error reading from FITS file"}},
        {true, false, "", {dateError, "*** Error:   checking data fill: Data fill area invalid"}},
        {false, false, "2024-05-17", {"*** Error:   checking data fill: error reading from FITS file"}},
    };
    for (const Case& c : cases) {
        ws().image.binnedFrame = c.binned;
        ws().settings.fitsUnsignedInteger = c.unsignedFormat;
        files.fits.dateObs = c.date;
        ASSERT_EQ(writeFits(ws(), files.fits, file("v.fit"), false), FitsWriteResult::Ok);
        // The summary line must count exactly the errors listed, with no warnings.
        const RunResult r = run("fitsverify " + file("v.fit").string());
        EXPECT_EQ(linesStartingWith(r.out, "*** Error"), c.errors) << r.out;
        EXPECT_TRUE(linesStartingWith(r.out, "*** Warning").empty()) << r.out;
        EXPECT_NE(r.out.find("0 warning(s) and " + std::to_string(c.errors.size()) + " error(s)"), std::string::npos)
            << r.out;
    }
}

// A header carrying NULs, a string without its closing quote and "NAN" loads,
// and the file written from it has only the error every file of the format has.
TEST_F(ExternalReaders, FileWrittenFromADamagedHeaderHasNoFurtherErrors) {
    if (!haveCommand("fitsverify")) GTEST_SKIP() << "fitsverify is not installed (Debian package fitsverify)";
    files.fits.dateObs = "2024-05-17";
    ASSERT_EQ(writeFits(ws(), files.fits, file("clean.fit"), false), FitsWriteResult::Ok);
    const std::vector<std::string> formatErrors =
        linesStartingWith(run("fitsverify " + file("clean.fit").string()).out, "*** Error");
    ASSERT_EQ(formatErrors, std::vector<std::string>{"*** Error:   checking data fill: error reading from FITS file"});

    std::string bytes = readFile(file("clean.fit"));
    // Cards count from 1, so card n starts at byte 80 × (n - 1), and column is the offset within
    // the card.
    auto put = [&](int card, std::size_t column, const std::string& text) {
        bytes.replace(80 * static_cast<std::size_t>(card - 1) + column, text.size(), text);
    };
    put(6, 11, std::string("M4\0 2'", 6));  // OBJECT
    put(9, 11, std::string("A\0\0n", 4));   // OBSERVER: NULs and no closing quote
    // 69 T's fill columns 11 to 79, which leaves no room for the closing quote.
    put(7, 11, std::string(69, 'T'));       // TELESCOP without its closing quote
    put(41, 13, "NAN             ");        // EXPTIME
    writeFile(file("damaged.fit"), bytes);
    const std::vector<std::string> damagedErrors =
        linesStartingWith(run("fitsverify " + file("damaged.fit").string()).out, "*** Error");
    ASSERT_GT(damagedErrors.size(), formatErrors.size());  // the damage is there to be found

    // The load takes the damaged header, and writing it out again must bring the errors back to
    // the clean file's one.
    ASSERT_EQ(loadImageFile(ws(), files, file("damaged.fit"), ws().images.rawFrameBuffer).status, LoadStatus::Image);
    ASSERT_EQ(writeFits(ws(), files.fits, file("again.fit"), false), FitsWriteResult::Ok);
    const RunResult r = run("fitsverify " + file("again.fit").string());
    EXPECT_EQ(linesStartingWith(r.out, "*** Error"), formatErrors) << r.out;
    EXPECT_TRUE(linesStartingWith(r.out, "*** Warning").empty()) << r.out;
}

TEST_F(ExternalReaders, AstropyReadsTheRawValuesInEveryMonoLayout) {
    if (!havePython("astropy, numpy")) GTEST_SKIP() << "astropy is not installed (Debian package python3-astropy)";
    // Every layout is compared with the raw buffer's values, written once as u16.
    const auto values = expected("raw.u16", ws().images.rawFrameBuffer.data(), kFullPixels);
    for (bool binned : {false, true}) {
        for (bool unsignedFormat : {false, true}) {
            ws().image.binnedFrame = binned;
            ws().settings.fitsUnsignedInteger = unsignedFormat;
            ASSERT_EQ(writeFits(ws(), files.fits, file("a.fit"), false), FitsWriteResult::Ok);
            const RunResult r = check("astropy", file("a.fit"), values, "u16", 1);
            EXPECT_EQ(r.status, 0) << "binned " << binned << " unsigned " << unsignedFormat << ": " << r.out;
        }
    }
}

TEST_F(ExternalReaders, TiffinfoReadsEveryVariantWithoutWarnings) {
    if (!haveCommand("tiffinfo")) GTEST_SKIP() << "tiffinfo is not installed (Debian package libtiff-tools)";
    for (bool colour : {false, true}) {
        for (bool sixteen : {false, true}) {
            ASSERT_EQ(writeTiff(ws(), file("t.tif"), colour, sixteen), TiffResult::Ok);
            // -D also reads the image data, not only the tags.
            const RunResult r = run("tiffinfo -D " + file("t.tif").string());
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("Image Width: 752 Image Length: 580"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(sixteen ? "Bits/Sample: 16" : "Bits/Sample: 8"), std::string::npos) << r.out;
        }
    }
}

TEST_F(ExternalReaders, PilReadsTiffPixels) {
    if (!havePython("PIL, numpy")) GTEST_SKIP() << "PIL is not installed (Debian package python3-pil)";
    const auto& raw = ws().images.rawFrameBuffer;
    std::vector<std::uint8_t> high(kFullPixels);
    // The 8-bit grey TIFF is expected to hold the high byte of each 16-bit value.
    for (std::size_t i = 0; i < kFullPixels; ++i) high[i] = static_cast<std::uint8_t>(raw[i] >> 8);
    ASSERT_EQ(writeTiff(ws(), file("m8.tif"), false, false), TiffResult::Ok);
    RunResult r = check("pil", file("m8.tif"), expected("m8.u8", high.data(), high.size()), "u8", 1);
    EXPECT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(writeTiff(ws(), file("m16.tif"), false, true), TiffResult::Ok);
    r = check("pil", file("m16.tif"), expected("m16.u16", raw.data(), kFullPixels), "u16", 1);
    EXPECT_EQ(r.status, 0) << r.out;

    // 8-bit colour: the display buffer (blue, green, red, bottom row first) as RGB top row first.
    auto& bgr = ws().images.colourDisplayBuffer;
    // 2256 is the byte count of one row of 752 three-byte pixels, so i / 2256 adds the row number
    // to the pattern.
    for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<std::uint8_t>(i * 7 + i / 2256);
    std::vector<std::uint8_t> rgb(kFullPixels * 3);
    for (std::size_t y = 0; y < 580; ++y)
        for (std::size_t x = 0; x < 752; ++x)
            for (std::size_t c = 0; c < 3; ++c) rgb[(y * 752 + x) * 3 + c] = bgr[((579 - y) * 752 + x) * 3 + 2 - c];
    ASSERT_EQ(writeTiff(ws(), file("c8.tif"), true, false), TiffResult::Ok);
    r = check("pil", file("c8.tif"), expected("c8.u8", rgb.data(), rgb.size()), "u8", 3);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(ExternalReaders, PilReadsOurBitmaps) {
    if (!havePython("PIL, numpy")) GTEST_SKIP() << "PIL is not installed (Debian package python3-pil)";
    // Each size is written and read back, the full and binned frames among them.
    for (auto [w, h] : {std::pair{752, 580}, {376, 290}, {564, 452}, {564, 435}, {128, 128}, {500, 290}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        ASSERT_EQ(writeGreyBitmap(file("g.bmp"), pixels.data(), w, h, identityGreyLevels()), BitmapResult::Ok);
        // An 8-bit BMP has a 54-byte header and a 256-entry, 4-byte palette, 1078 bytes before the
        // pixels; the size check shows no row padding for these widths, all multiples of 4.
        ASSERT_EQ(std::filesystem::file_size(file("g.bmp")), static_cast<std::uintmax_t>(1078 + w * h));
        // The script converts to 8-bit grey before comparing, prints the size and mode, and exits
        // 1 on any mismatched pixel.
        const std::string script =
            "from PIL import Image; import numpy as np, sys\n"
            "im = Image.open(sys.argv[1]); a = np.array(im.convert('L'))\n"
            "e = np.fromfile(sys.argv[2], dtype='u1').reshape(a.shape)\n"
            "print(im.size, im.mode); sys.exit(0 if (a == e).all() else 1)\n";
        writeFile(file("bmp.py"), script);
        const RunResult r = run("/usr/bin/python3 " + file("bmp.py").string() + " " + file("g.bmp").string() + " " +
                                expected("g.u8", pixels.data(), pixels.size()).string());
        EXPECT_EQ(r.status, 0) << w << "x" << h << ": " << r.out;
        // PIL reports size as (width, height), so the printed tuple confirms the header's
        // dimensions.
        EXPECT_NE(r.out.find("(" + std::to_string(w) + ", " + std::to_string(h) + ")"), std::string::npos) << r.out;
    }
}

// The colour display bitmap: blue, green, red bytes bottom row first come out
// of an image library as red, green, blue top row first.
TEST_F(ExternalReaders, PilReadsTheColourDisplayBitmap) {
    if (!havePython("PIL, numpy")) GTEST_SKIP() << "PIL is not installed (Debian package python3-pil)";
    auto& bgr = ws().images.colourDisplayBuffer;
    // i * 11 plus the row number gives each byte a value that varies across rows.
    for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<std::uint8_t>(i * 11 + i / 2256);
    std::vector<std::uint8_t> rgb(kFullPixels * 3);
    for (std::size_t y = 0; y < 580; ++y)
        for (std::size_t x = 0; x < 752; ++x)
            for (std::size_t c = 0; c < 3; ++c) rgb[(y * 752 + x) * 3 + c] = bgr[((579 - y) * 752 + x) * 3 + 2 - c];
    // writeColourBitmap takes the display buffer as it is, blue, green, red, bottom row first,
    // with no size arguments.
    ASSERT_EQ(writeColourBitmap(file("c.bmp"), bgr.data()), BitmapResult::Ok);
    const std::string script =
        "from PIL import Image; import numpy as np, sys\n"
        "im = Image.open(sys.argv[1]); a = np.array(im)\n"
        "e = np.fromfile(sys.argv[2], dtype='u1').reshape(a.shape)\n"
        "print(im.size, im.mode); sys.exit(0 if (a == e).all() else 1)\n";
    writeFile(file("bmp.py"), script);
    const RunResult r = run("/usr/bin/python3 " + file("bmp.py").string() + " " + file("c.bmp").string() + " " +
                            expected("c.u8", rgb.data(), rgb.size()).string());
    EXPECT_EQ(r.status, 0) << r.out;
    // The mode RGB shows that PIL read three 8-bit channels with no alpha.
    EXPECT_NE(r.out.find("(752, 580) RGB"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vesperin::testing

// Our standard FITS files as programs written elsewhere read them (fitsverify,
// astropy, siril-cli), and images those programs wrote (astropy's FITS, PIL's
// PNG and TIFF) as we read them. A test is skipped, saying why, only when its
// tool is missing.

#include <fstream>
#include <sstream>

#include "files/fits_standard_writer.h"
#include "files/raw_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

// Runs each standard FITS variant through outside programs (fitsverify, astropy, siril-cli) and
// loads images those programs wrote, comparing pixels with value files written alongside. The
// fixture fills the buffers with a pattern plus extremes and sets the text fields, and `write`
// saves one variant after switching colour and readout mode; it can also save the expected
// samples. The Python helper script is called with a mode word (astropy, siril or write) and its
// arguments, and a test passes only when it exits with status 0. Each test skips when its tool or
// Python module is missing.
const std::string kScript = std::string("/usr/bin/python3 ") + VESPERIN_SOURCE_DIR + "/scripts/foreign_images.py ";

// One of the file variants: output name, whether the colour planes or the mono buffer are written,
// whether the 2x2 binned geometry is used, and the sample type.
struct Variant {
    const char* name;
    bool colour, binned;
    StandardFitsSample sample;
};
// Five variants: 16-bit mono, binned and colour, and 32-bit float mono and colour.
constexpr Variant kVariants[] = {
    {"mono.fits", false, false, StandardFitsSample::Integer16},
    {"binned.fits", false, true, StandardFitsSample::Integer16},
    {"colour.fits", true, false, StandardFitsSample::Integer16},
    {"float.fits", false, false, StandardFitsSample::Float32},
    {"colour-float.fits", true, false, StandardFitsSample::Float32},
};

class StandardFitsExternal : public FilesTest {
protected:
    StandardFitsExternal() {
        // A sky of every brightness, a saturated spot and a black one.
        fillPattern(ws().images.rawFrameBuffer, 0);
        for (std::size_t p = 0; p < 3; ++p) fillPattern(ws().images.colourPlanes[p], static_cast<std::uint16_t>(p + 1));
        // Full scale and zero at two neighbouring pixels, so any offset or scaling error shows at
        // the range ends.
        ws().images.rawFrameBuffer[10] = 65535;
        ws().images.rawFrameBuffer[11] = 0;
        ws().settings.fitsObject = "M 42";
        files.fits.dateObs = "2024-05-17";
        files.fits.timeObs = "03:07:45";
        files.fits.exposureSeconds = 30;
        files.fits.focalLength = 80;
        ws().settings.fitsHistory = "a history text";
        // Single quotes in a text field have to be doubled inside a FITS string, so this value
        // checks quoting as the other programs parse it.
        ws().settings.fitsComment = "a comment with 'quotes'";
    }
    // Writes the variant; `expected` gets its values (planes red, green, blue), top row first.
    std::filesystem::path write(const Variant& v, std::filesystem::path* expected = nullptr) {
        // Readout mode and colour flag must be set before setGeometry, which derives width and
        // height from them; those dimensions drive both the write and the expected byte count.
        ws().image.colourImage = v.colour;
        ws().image.readoutMode = v.binned ? ReadoutMode::Binned2x2 : ReadoutMode::Binned2x1;
        setGeometry(ws());
        // EXPECT rather than ASSERT, so a failed write is reported and the path is still returned
        // to the caller.
        EXPECT_EQ(writeStandardFits(ws(), files.fits, file(v.name), v.sample), FitsWriteResult::Ok);
        if (expected) {
            // Only the image's own width × height pixels are used, e.g. 376 × 290 = 109,040 for
            // the binned variant, not the whole buffer.
            const std::size_t pixels = static_cast<std::size_t>(ws().geometry.width) * ws().geometry.height;
            std::string bytes;
            auto add = [&](const Plane16& plane) {
                // Samples are copied in host byte order, two bytes each, so the expected file
                // holds raw 16-bit values one plane after another.
                bytes.append(reinterpret_cast<const char*>(plane.data()), pixels * 2);
            };
            if (v.colour)
                for (ColourPlane p : {kRed, kGreen, kBlue}) add(ws().images.colourPlanes[p]);
            else
                add(ws().images.rawFrameBuffer);
            *expected = file(std::string(v.name) + ".expected");
            writeFile(*expected, bytes);
        }
        return file(v.name);
    }
};

TEST_F(StandardFitsExternal, FitsverifyFindsNoErrorAndNoWarning) {
    if (!haveCommand("fitsverify")) GTEST_SKIP() << "fitsverify is not installed (Debian package fitsverify)";
    for (const Variant& v : kVariants) {
        const RunResult r = run("fitsverify " + write(v).string());
        EXPECT_EQ(r.status, 0) << v.name << "\n" << r.out;
        // Beyond a zero exit status, the summary line must report zero warnings as well as zero
        // errors.
        EXPECT_NE(r.out.find("Verification found 0 warning(s) and 0 error(s)"), std::string::npos) << v.name << "\n"
                                                                                                   << r.out;
    }
}

TEST_F(StandardFitsExternal, AstropyReadsTheSameValuesWithoutAWarning) {
    if (!havePython("astropy")) GTEST_SKIP() << "astropy is not installed (Debian package python3-astropy)";
    for (const Variant& v : kVariants) {
        std::filesystem::path expected;
        const std::filesystem::path image = write(v, &expected);
        // Arguments after the image: the expected-value file, the channel count (3 for colour, 1
        // for mono), then width and height from the geometry the write used.
        const RunResult r =
            run(kScript + "astropy " + image.string() + " " + expected.string() + " " + (v.colour ? "3 " : "1 ") +
                std::to_string(ws().geometry.width) + " " + std::to_string(ws().geometry.height));
        EXPECT_EQ(r.status, 0) << v.name << ": " << r.out;
    }
}

TEST_F(StandardFitsExternal, SirilOpensEveryVariantWithTheSameStatistics) {
    if (!haveCommand("siril-cli")) GTEST_SKIP() << "siril-cli is not installed (Debian package siril)";
    // The siril mode of the script also needs astropy, so both are checked.
    if (!havePython("astropy")) GTEST_SKIP() << "astropy is not installed (Debian package python3-astropy)";
    for (const Variant& v : kVariants) {
        const RunResult r = run(kScript + "siril " + write(v).string());
        EXPECT_EQ(r.status, 0) << v.name << ": " << r.out;
    }
}

TEST_F(StandardFitsExternal, ASimulatedFrameSavedAsStandardFitsOpensInSiril) {
    if (!haveCommand("siril-cli")) GTEST_SKIP() << "siril-cli is not installed (Debian package siril)";
    if (!havePython("astropy")) GTEST_SKIP() << "astropy is not installed (Debian package python3-astropy)";
    std::string out, err;
    // Runs the command-line program against a simulated camera: five frames captured and saved as
    // standard FITS under the test environment's root.
    ASSERT_EQ(runCli("capture " + file("frame.fits").string() + " --simulator --unit s --count 5 --to fits-standard" +
                         " --root " + env.root().string(),
                     &out, &err),
              0)
        << err;
    const RunResult r = run(kScript + "siril " + file("frame.fits").string());
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(StandardFitsExternal, ImagesOtherProgramsWroteOpenWithTheirValues) {
    if (!havePython("astropy") || !havePython("PIL"))
        GTEST_SKIP() << "astropy or PIL is not installed (Debian packages python3-astropy, python3-pil)";
    const std::filesystem::path folder = file("foreign");
    std::filesystem::create_directories(folder);
    // The script writes its images, their value files and a `list` file into the folder.
    const RunResult written = run(kScript + "write " + folder.string());
    ASSERT_EQ(written.status, 0) << written.out;
    std::istringstream list(readFile(folder / "list"));
    int files_checked = 0;
    // Each `list` entry is a file name followed by its channel count, width and height, separated
    // by whitespace.
    for (std::string name; list >> name;) {
        int channels = 0, width = 0, height = 0;
        list >> channels >> width >> height;
        const std::string expected = readFile(folder / (name + ".expected"));
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // The value file must hold two bytes per pixel per channel; otherwise the comparison below
        // would index past its end.
        ASSERT_EQ(expected.size(), pixels * 2 * static_cast<std::size_t>(channels)) << name;
        const LoadOutcome outcome = loadImageFile(ws(), files, folder / name, ws().images.rawFrameBuffer);
        ASSERT_EQ(outcome.status, LoadStatus::Image) << name << ": " << outcome.detail;
        EXPECT_EQ(ws().geometry.width, width) << name;
        EXPECT_EQ(ws().image.colourImage, channels == 3) << name;
        const std::array<const Plane16*, 3> planes = {
            &ws().images.colourPlanes[kRed], &ws().images.colourPlanes[kGreen], &ws().images.colourPlanes[kBlue]};
        for (int c = 0; c < channels; ++c) {
            // One-channel files are compared with the mono buffer, three-channel files plane by
            // plane in red, green, blue order.
            const Plane16& got = channels == 1 ? ws().images.rawFrameBuffer : *planes[static_cast<std::size_t>(c)];
            std::size_t wrong = 0;
            // Value c of pixel i starts at byte 2·(c·pixels + i): for 752 × 580 (436,160 pixels),
            // green pixel 0 starts at byte 872,320.
            for (std::size_t i = 0; i < pixels; ++i) wrong += got[i] != le16(expected, 2 * (c * pixels + i));
            EXPECT_EQ(wrong, 0u) << name << " plane " << c;
        }
        ++files_checked;
    }
    // Fifteen listed files must all have been read; a short list would otherwise pass unnoticed.
    EXPECT_EQ(files_checked, 15);
    // A successful load names the image after its file, so the name is the one of the last entry
    // loaded.
    EXPECT_EQ(ws().image.imageName, "grey8-packbits.tif");
    // Clears earlier message boxes so `messages()` holds only the refusal below.
    env.messenger.boxes.clear();
    EXPECT_EQ(loadImageFile(ws(), files, folder / "deflate.tif", ws().images.rawFrameBuffer).status,
              LoadStatus::Refused);
    EXPECT_EQ(messages(), std::vector<std::string>{"deflate.tif is a TIFF grey image compressed with Deflate; "
                                                   "uncompressed and PackBits images can be read"});
}

}  // namespace
}  // namespace vesperin::testing

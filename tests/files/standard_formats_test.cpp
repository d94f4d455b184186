// Standard FITS out, and standard FITS, TIFF and PNG in: the header card by
// card, the lengths, every pixel through round trips, the refusals that name
// the file and the reason, and a refused file that changes nothing.

#include <cstring>

#include "files/fits_file.h"
#include "files/fits_standard_cards.h"
#include "files/fits_standard_writer.h"
#include "files/hot_pixels.h"
#include "files/image_save.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "files/unsaved_changes.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

// Builds FITS headers and big-endian samples by hand and checks standard FITS output card by card
// and byte by byte, with file lengths kept apart from the system's own FITS lengths. Round trips
// through standard FITS, the system's FITS and TIFF must return every pixel. Files from other
// programs test float, BZERO/BSCALE and row-order handling, and broken or unsupported files must
// be refused with a message naming the file and leave the image, its name and text fields as they
// were. The last test follows the changed-since-saved state through edits, saves and loads.
std::string card(const std::string& text) {
    std::string c = text;
    c.resize(80, ' ');
    return c;
}

// A header of the given cards, END and the padding.
std::string fitsHeaderOf(std::initializer_list<const char*> cards) {
    std::string h;
    for (const char* c : cards) h += card(c);
    h += card("END");
    // Pads to whole 2880-byte FITS blocks: 5 cards plus END are 480 bytes, and (480 + 2879) / 2880
    // × 2880 = 2880.
    h.resize((h.size() + 2879) / 2880 * 2880, ' ');
    return h;
}

std::string be16s(std::initializer_list<int> values) {
    std::string out;
    // High byte first, as FITS stores integers; only the low 16 bits of each value count, e.g.
    // -400 & 0xFFFF = 0xFE70 gives bytes FE 70.
    for (int v : values) out += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    return out;
}

class StandardFormatsTest : public FilesTest {
protected:
    StandardFormatsTest() {
        fillPattern(ws().images.rawFrameBuffer, 0);
        for (std::size_t p = 0; p < 3; ++p) fillPattern(ws().images.colourPlanes[p], static_cast<std::uint16_t>(p + 1));
    }
    LoadOutcome load(const std::string& name) {
        // Loads into the mono buffer from the test's file folder; the loader also sets geometry,
        // colour flag and text fields.
        return loadImageFile(ws(), files, file(name), ws().images.rawFrameBuffer);
    }
    // Switches to 2x2 binning and recomputes the geometry; setGeometry must follow any
    // readout-mode change.
    void binnedGeometry() {
        ws().image.readoutMode = ReadoutMode::Binned2x2;
        setGeometry(ws());
    }
    Plane16& raw() { return ws().images.rawFrameBuffer; }
};

TEST_F(StandardFormatsTest, HeaderCardsAreStandardAndCarryTheTextFields) {
    ws().settings.fitsObject = "M 42 'Orion'";
    ws().settings.fitsTelescope = "C8";
    ws().settings.fitsObserver = "A. Person";
    ws().settings.fitsHistory = "stacked";
    files.fits.dateObs = "2024-05-17";
    files.fits.timeObs = "03:07:45";
    files.fits.exposureSeconds = 30;
    // Written in inches; the card below shows 80 × 25.4 = 2032.0 mm.
    files.fits.focalLength = 80;  // inches
    files.fits.filter = "Ha";
    std::strcpy(ws().image.processingHistory.entries[0].data(), "Normal Stretch 0 200");
    const std::string h = standardFitsHeader(ws(), files.fits, StandardFitsSample::Integer16);
    // Twenty-three cards plus END are 1,920 bytes, so the header fills one 2880-byte block.
    ASSERT_EQ(h.size(), 2880u);
    const std::vector<std::string> expected = {
        card("SIMPLE  =                    T / conforms to the FITS standard"),
        card("BITPIX  =                   16 / 16-bit samples, unsigned through BZERO"),
        card("NAXIS   =                    2"),
        card("NAXIS1  =                  752 / columns"),
        card("NAXIS2  =                  580 / rows"),
        card("BZERO   =                32768 / stored value + 32768 = sample"),
        card("BSCALE  =                    1"),
        card("ROWORDER= 'BOTTOM-UP' / the first row is the bottom of the image"),
        card("OBJECT  = 'M 42 ''Orion'''"),
        card("TELESCOP= 'C8      '"),
        card("INSTRUME= 'Corvane Optics CCD'"),
        card("OBSERVER= 'A. Person'"),
        card("DATE-OBS= '2024-05-17T03:07:45' / UTC, middle of the exposure"),
        card("EXPTIME =                 30.0 / seconds"),
        card("FOCALLEN=               2032.0 / mm"),
        card("XPIXSZ  =                  8.6 / micrometres, binning included"),
        card("YPIXSZ  =                  8.3 / micrometres, binning included"),
        card("XBINNING=                    1"),
        card("YBINNING=                    1"),
        card("FILTER  = 'Ha      '"),
        card("HISTORY Normal Stretch 0 200"),
        card("HISTORY"),
        card("HISTORY stacked"),
        card("END"),
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(h.substr(80 * i, 80), expected[i]) << "card " << i + 1;
    // After END the rest of the block must be spaces only.
    EXPECT_EQ(h.find_first_not_of(' ', 80 * expected.size()), std::string::npos);
}

TEST_F(StandardFormatsTest, LengthsAreWholeBlocksAndNeverTheSystemsOwn) {
    struct Case {
        bool colour, binned;
        StandardFitsSample sample;
        std::uint64_t length;
        const char* size;
    } cases[] = {
        {false, false, StandardFitsSample::Integer16, 2880 + 872640, "NAXIS1  =                  752"},
        {true, false, StandardFitsSample::Integer16, 2880 + 2617920, "NAXIS3  =                    3"},
        {false, true, StandardFitsSample::Integer16, 2880 + 218880, "NAXIS1  =                  376"},
        {false, false, StandardFitsSample::Float32, 2880 + 1745280, "BITPIX  =                  -32"},
    };
    for (const Case& c : cases) {
        ws().image.colourImage = c.colour;
        if (c.binned) binnedGeometry();
        ASSERT_EQ(writeStandardFits(ws(), files.fits, file("s.fits"), c.sample), FitsWriteResult::Ok);
        const std::string bytes = readFile(file("s.fits"));
        EXPECT_EQ(bytes.size(), c.length);
        EXPECT_NE(bytes.substr(0, 2880).find(c.size), std::string::npos) << c.size;
        // Each case returns to the unbinned geometry so the next one starts from 752 × 580.
        ws().image.readoutMode = ReadoutMode::Binned2x1;
        setGeometry(ws());
    }
    // A mono plane under a two-block header would be 878,400 bytes, a length
    // the system reads as its own binned FITS: the header takes a third block.
    ws().image.colourImage = false;
    // Maximum-length comment and history plus every processing-history slot make the header spill
    // past one block.
    ws().settings.fitsComment = std::string(255, 'c');
    ws().settings.fitsHistory = std::string(255, 'h');
    for (auto& entry : ws().image.processingHistory.entries) std::strcpy(entry.data(), "a step");
    ASSERT_EQ(writeStandardFits(ws(), files.fits, file("long.fits"), StandardFitsSample::Integer16),
              FitsWriteResult::Ok);
    // Three header blocks: 8640 + 872,640 = 881,280 bytes, so the file is not taken for the
    // system's binned FITS.
    EXPECT_EQ(std::filesystem::file_size(file("long.fits")), 3 * 2880 + 872640u);
    ASSERT_EQ(load("long.fits").layout, FileLayout::StandardFits);
}

TEST_F(StandardFormatsTest, DataIsBottomRowFirstWithBzeroAndZeroFill) {
    raw()[0] = 0;              // top left
    raw()[751] = 65535;        // top right
    // Rows are written bottom first, so the bottom-left pixel at row 579 is the first value after
    // the header.
    raw()[579 * 752] = 32768;  // bottom left: the file's first value
    ASSERT_EQ(writeStandardFits(ws(), files.fits, file("s.fits"), StandardFitsSample::Integer16), FitsWriteResult::Ok);
    const std::string bytes = readFile(file("s.fits"));
    EXPECT_EQ(bytes.substr(2880, 2), be16s({0}));  // 32768 - 32768
    // Offset of the file's last row, which holds the image's top row.
    const std::size_t topRow = 2880 + 579 * 752 * 2;
    EXPECT_EQ(bytes.substr(topRow, 2), be16s({0x8000}));            // 0 stored as -32768
    EXPECT_EQ(bytes.substr(topRow + 751 * 2, 2), be16s({0x7FFF}));  // 65535 as 32767
    // After 872,320 data bytes the last 320 bytes of the final block are zeros.
    EXPECT_EQ(bytes.substr(2880 + 872320), std::string(320, '\0'));

    ASSERT_EQ(writeStandardFits(ws(), files.fits, file("f.fits"), StandardFitsSample::Float32), FitsWriteResult::Ok);
    const std::string floats = readFile(file("f.fits"));
    // Floats scale 0..65535 to 0..1: top-right 65535 is written as 1.0, top-left 0 as 0.0.
    EXPECT_EQ(floats.substr(2880 + 579 * 752 * 4 + 751 * 4, 4), std::string("\x3F\x80\x00\x00", 4));  // 1.0
    EXPECT_EQ(floats.substr(2880 + 579 * 752 * 4, 4), std::string(4, '\0'));                          // 0.0
}

TEST_F(StandardFormatsTest, EveryVariantComesBackPixelForPixel) {
    struct Case {
        bool colour, binned;
        StandardFitsSample sample;
    } cases[] = {{false, false, StandardFitsSample::Integer16},
                 {true, false, StandardFitsSample::Integer16},
                 {false, true, StandardFitsSample::Integer16},
                 {false, false, StandardFitsSample::Float32},
                 {true, false, StandardFitsSample::Float32}};
    for (const Case& c : cases) {
        // Each case starts from the full geometry and freshly filled buffers, with 0 and 65535 at
        // pixels 3 and 4.
        ws().image.readoutMode = ReadoutMode::Binned2x1;
        setGeometry(ws());
        fillPattern(raw(), 7);
        for (std::size_t p = 0; p < 3; ++p) fillPattern(ws().images.colourPlanes[p], static_cast<std::uint16_t>(p + 9));
        raw()[3] = 0;
        raw()[4] = 65535;
        ws().image.colourImage = c.colour;
        if (c.binned) binnedGeometry();
        const std::size_t pixels = static_cast<std::size_t>(ws().geometry.width) * ws().geometry.height;
        // Snapshots of what was written, taken before the buffers are overwritten below.
        const Plane16 mono(raw().begin(), raw().begin() + static_cast<std::ptrdiff_t>(pixels));
        const auto planes = ws().images.colourPlanes;
        ASSERT_EQ(writeStandardFits(ws(), files.fits, file("s.fits"), c.sample), FitsWriteResult::Ok);
        ws().image.readoutMode = ReadoutMode::Binned2x1;
        setGeometry(ws());
        // Buffers filled with 1 and the colour flag flipped, so the load has to restore every
        // pixel and the flag itself.
        std::fill(raw().begin(), raw().end(), 1);
        for (auto& p : ws().images.colourPlanes) std::fill(p.begin(), p.end(), 1);
        ws().image.colourImage = !c.colour;

        ASSERT_EQ(load("s.fits").status, LoadStatus::Image);
        EXPECT_EQ(ws().image.colourImage, c.colour);
        EXPECT_EQ(ws().geometry.width, c.binned ? 376 : 752);
        EXPECT_EQ(ws().image.binnedFrame, c.binned);
        if (c.colour) {
            for (std::size_t p = 0; p < 3; ++p)
                EXPECT_TRUE(std::equal(planes[p].begin(), planes[p].begin() + static_cast<std::ptrdiff_t>(pixels),
                                       ws().images.colourPlanes[p].begin()));
            const std::size_t i = 1000;
            // A colour load also fills the mono buffer with the integer mean of the three planes,
            // checked at pixel 1000.
            EXPECT_EQ(raw()[i], (planes[kRed][i] + planes[kGreen][i] + planes[kBlue][i]) / 3);
        } else {
            EXPECT_TRUE(std::equal(mono.begin(), mono.end(), raw().begin()));
            EXPECT_EQ(raw()[pixels], 0);  // the rest of a binned frame is cleared
        }
    }
}

TEST_F(StandardFormatsTest, StandardToSystemToStandardKeepsEveryPixel) {
    for (bool colour : {false, true}) {
        ws().image.colourImage = colour;
        ASSERT_EQ(writeStandardFits(ws(), files.fits, file("a.fits"), StandardFitsSample::Integer16),
                  FitsWriteResult::Ok);
        ASSERT_EQ(load("a.fits").status, LoadStatus::Image);
        // Passes through the system's own FITS format and back, then writes standard FITS again.
        ASSERT_EQ(writeFits(ws(), files.fits, file("b.FIT"), ws().image.colourImage), FitsWriteResult::Ok);
        std::fill(raw().begin(), raw().end(), 1);
        ASSERT_EQ(load("b.FIT").status, LoadStatus::Image);
        ASSERT_EQ(writeStandardFits(ws(), files.fits, file("c.fits"), StandardFitsSample::Integer16),
                  FitsWriteResult::Ok);
        const std::string a = readFile(file("a.fits")), c = readFile(file("c.fits"));
        ASSERT_EQ(a.size(), c.size());
        // Only the data after the 2880-byte header is compared; the sizes must match too.
        EXPECT_TRUE(a.compare(2880, std::string::npos, c, 2880, std::string::npos) == 0) << "colour " << colour;
    }
}

TEST_F(StandardFormatsTest, ForeignHeadersGiveTheImageTheirTextFields) {
    ws().settings.fitsObject = "NGC 7000";
    files.fits.dateObs = "2023-11-02";
    files.fits.timeObs = "21:30:05";
    files.fits.exposureSeconds = 120;
    files.fits.focalLength = 20;
    files.fits.filter = "OIII";
    std::strcpy(ws().image.processingHistory.entries[0].data(), "Median Filter");
    // History of over 100 characters and a 150-character comment cannot fit one 80-byte card, so
    // loading must join the pieces again.
    ws().settings.fitsHistory = "darks of the night before, " + std::string(100, 'd') + " and a flat";
    ws().settings.fitsComment = std::string(150, 'c');
    ASSERT_EQ(writeStandardFits(ws(), files.fits, file("n.fits"), StandardFitsSample::Integer16), FitsWriteResult::Ok);
    const std::string history = ws().settings.fitsHistory, comment = ws().settings.fitsComment;
    ws().settings.fitsHistory.clear();
    ws().settings.fitsComment.clear();
    ws().settings.fitsObject.clear();
    // Every field is reset before the load so that each check below can only pass through what the
    // header carried.
    files.fits = FitsFields{};
    ws().image.processingHistory.entries[0].fill('\0');
    ASSERT_EQ(load("n.fits").status, LoadStatus::Image);
    EXPECT_EQ(ws().settings.fitsObject, "NGC 7000");
    EXPECT_EQ(files.fits.dateObs, "2023-11-02");
    EXPECT_EQ(files.fits.timeObs, "21:30:05");
    EXPECT_DOUBLE_EQ(files.fits.exposureSeconds, 120);
    EXPECT_NEAR(files.fits.focalLength, 20, 1e-9);
    EXPECT_EQ(files.fits.filter, "OIII");
    EXPECT_EQ(ws().image.processingHistory.line(0), "Median Filter");
    EXPECT_EQ(ws().image.processingHistory.used(), 1);
    EXPECT_EQ(ws().settings.fitsHistory, history);
    EXPECT_EQ(ws().settings.fitsComment, comment);
    // A loaded image takes the file's name.
    EXPECT_EQ(ws().image.imageName, "n.fits");
}

// Files from other programs, by hand: the rule for floats, BZERO and BSCALE,
// the row order, and a system-length file that is not the system's.
TEST_F(StandardFormatsTest, ScalingRulesOfForeignFits) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> cards;
        std::string firstRow;  // the file's first data row's first values
        std::uint16_t bottomLeft, next;
    } cases[] = {
        {"f01",
         {"SIMPLE  =                    T", "BITPIX  =                  -32", "NAXIS   =                    2",
          "NAXIS1  =                  376", "NAXIS2  =                  290"},
         std::string("\x3F\x00\x00\x00\x3F\x80\x00\x00", 8),
         32768,
         65535},  // 0.5, 1.0 of 0..1
        {"fbig",
         {"SIMPLE  =                    T", "BITPIX  =                  -32", "NAXIS   =                    2",
          "NAXIS1  =                  376", "NAXIS2  =                  290"},
         std::string("\x42\xC8\x00\x00\x47\x7F\xFF\x00", 8),
         100,
         65535},  // 100.0, 65535.0
        {"scaled",
         {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
          "NAXIS1  =                  376", "NAXIS2  =                  290", "BZERO   =               1000.0",
          "BSCALE  =                  2.0"},
         be16s({-400 & 0xFFFF, 5}),
         200,
         1010},
        {"topdown",
         {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
          "NAXIS1  =                  376", "NAXIS2  =                  290", "ROWORDER= 'TOP-DOWN'"},
         be16s({7, 9}),
         0,
         0},
    };
    for (const Case& c : cases) {
        std::string header = fitsHeaderOf(c.cards);
        // The second card is BITPIX; -32 marks 32-bit floats, four bytes a sample instead of two.
        const bool floats = std::string(*(c.cards.begin() + 1)).find("-32") != std::string::npos;
        std::string data(376 * 290 * (floats ? 4 : 2), '\0');
        data.replace(0, c.firstRow.size(), c.firstRow);
        // Data zero-filled apart from its first values and padded to whole blocks, as a complete
        // 376 × 290 file.
        data.resize((data.size() + 2879) / 2880 * 2880, '\0');
        writeFile(file(c.name), header + data);
        ASSERT_EQ(load(c.name).status, LoadStatus::Image) << c.name << " " << messages().back();
        if (std::string(c.name) == "topdown") {
            // TOP-DOWN keeps the file's first row as the top row, so its values land at pixels 0
            // and 1.
            EXPECT_EQ(raw()[0], 7);
            EXPECT_EQ(raw()[1], 9);
        } else {
            // Without ROWORDER the first file row is the bottom one, at index 289 × 376; e.g.
            // scaled gives -400 × 2 + 1000 = 200 and 5 × 2 + 1000 = 1010, while f01's 0.5 of 0..1
            // gives 32768.
            EXPECT_EQ(raw()[289 * 376], c.bottomLeft) << c.name;
            EXPECT_EQ(raw()[289 * 376 + 1], c.next) << c.name;
        }
    }
}

TEST_F(StandardFormatsTest, OurOwnExportsOpen) {
    raw()[0] = 40000;
    raw()[1] = 123;
    ASSERT_EQ(writeTiff(ws(), file("e16.tif"), false, true), TiffResult::Ok);
    ASSERT_EQ(writeTiff(ws(), file("e8.tif"), false, false), TiffResult::Ok);
    // Copy of the buffer as exported, compared after the 16-bit file is read back.
    const Plane16 before = raw();
    std::fill(raw().begin(), raw().end(), 0);
    ASSERT_EQ(load("e16.tif").layout, FileLayout::Tiff);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kFullPixels, raw().begin()));
    ASSERT_EQ(load("e8.tif").status, LoadStatus::Image);
    // The 8-bit export keeps 40000's high byte, 156, and reading spreads it over 16 bits as 156 ×
    // 257 = 40092.
    EXPECT_EQ(raw()[0], 156 * 257);  // the high byte, spread over 16 bits
}

TEST_F(StandardFormatsTest, RefusalsNameTheFileWhatItIsAndWhy) {
    // Hand-made headers for the refusal cases, each paired below with the exact message it must
    // produce.
    std::string bigPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x10\0\0\0\x10\0\x10\0\0\0\0", 29);
    std::string palettePng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xF0\0\0\x02\x44\x08\x03\0\0\0", 29);
    std::string smallTiff(
        "II*\0\x08\0\0\0\x02\0\0\x01\x03\0\x01\0\0\0\x64\0\0\0\x01\x01\x03\0\x01\0\0\0\x64\0\0\0\0\0\0\0", 38);
    const std::string fits = fitsHeaderOf({"SIMPLE  =                    T", "BITPIX  =                   16",
                                           "NAXIS   =                    2", "NAXIS1  =                  752",
                                           "NAXIS2  =                  580"});
    const std::string bitpix64 = fitsHeaderOf({"SIMPLE  =                    T", "BITPIX  =                   64",
                                               "NAXIS   =                    2", "NAXIS1  =                  752",
                                               "NAXIS2  =                  580"});
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"big.png", bigPng,
         "big.png is a PNG grey image of 4096 × 4096 pixels; this camera's images are 752 × 580 or 376 × 290"},
        {"pal.png", palettePng, "pal.png is a PNG image with a palette; grey and RGB images can be read"},
        {"small.tif", smallTiff,
         "small.tif is a TIFF grey image of 100 × 100 pixels; this camera's images are 752 × 580 or 376 × 290"},
        {"short.fits", fits + std::string(1000, '\0'),
         "short.fits is a FITS image, truncated: the file holds 3880 bytes, its header announces 875200"},
        {"b64.fits", bitpix64,
         "b64.fits is a FITS image with BITPIX 64; 8, 16 and 32-bit integers and 32 and 64-bit floats can be read"},
        {"noend.fits", card("SIMPLE  =                    T") + card("BITPIX  =                   16"),
         "noend.fits is a FITS file, truncated: the file holds 160 bytes, its header announces 240 (its header has "
         "no END)"},
    };
    // Markers that every refusal must leave untouched: object, first processing-history line,
    // image name and mono pixels.
    ws().settings.fitsObject = "kept";
    std::strcpy(ws().image.processingHistory.entries[0].data(), "kept");
    ws().image.imageName = "before.fit";
    const Plane16 before = raw();
    for (const Case& c : cases) {
        writeFile(file(c.name), c.bytes);
        // Cleared per case so exactly one message box is expected, equal to the outcome's detail
        // text.
        env.messenger.boxes.clear();
        const LoadOutcome outcome = load(c.name);
        EXPECT_EQ(outcome.status, LoadStatus::Refused) << c.name;
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(outcome.detail, c.message);
        EXPECT_EQ(ws().image.imageName, "before.fit");
        EXPECT_EQ(ws().settings.fitsObject, "kept");
        EXPECT_EQ(ws().image.processingHistory.line(0), "kept");
        EXPECT_TRUE(raw() == before) << c.name;
    }
    // Neither a hot pixel map renames the image, nor does a file that is nothing.
    ws().images.hotPixelCount = 0;
    ASSERT_EQ(saveHotPixelMapTo(ws(), file("map.HPM")), HotPixelSaveResult::Ok);
    EXPECT_EQ(load("map.HPM").status, LoadStatus::HotPixelMap);
    writeFile(file("junk"), "junk");
    EXPECT_EQ(load("junk").status, LoadStatus::NotValid);
    EXPECT_EQ(ws().image.imageName, "before.fit");
}

TEST_F(StandardFormatsTest, AnotherProgramsFitsOfTheSystemsLengthIsReadAsStandard) {
    // 752 x 580 16-bit under a two-block header is 878,400 bytes, the length
    // of this system's binned FITS; without the system's card skeleton it is
    // another program's file.
    std::vector<const char*> cards = {"SIMPLE  =                    T", "BITPIX  =                   16",
                                      "NAXIS   =                    2", "NAXIS1  =                  752",
                                      "NAXIS2  =                  580", "BZERO   =                32768"};
    std::string header;
    for (const char* c : cards) header += card(c);
    // Six cards, 40 fillers and END make 47 cards, 3760 bytes, more than one block, so the header
    // takes two, 5760 bytes.
    for (int i = 0; i < 40; ++i) header += card("COMMENT filler");
    header += card("END");
    header.resize(5760, ' ');
    std::string data(872320, '\0');
    // 0x8001 is -32767 as a signed value; adding BZERO 32768 gives 1 at the bottom-left pixel.
    data.replace(0, 2, be16s({0x8001}));  // 1 after BZERO, the bottom row's first
    data.resize(872640, '\0');
    writeFile(file("astro.fits"), header + data);
    // 5760 + 872,640 = 878,400 bytes, the length asserted to equal the system's binned mono FITS.
    ASSERT_EQ(std::filesystem::file_size(file("astro.fits")), kFitsMonoBinnedLength);
    const LoadOutcome outcome = load("astro.fits");
    EXPECT_EQ(outcome.layout, FileLayout::StandardFits);
    EXPECT_EQ(raw()[579 * 752], 1);
}

TEST_F(StandardFormatsTest, ChangedSinceSavedFollowsTheContent) {
    markImageSaved(ws(), files);
    EXPECT_FALSE(imageChangedSinceSaved(ws(), files));
    // Flipping a bit and flipping it back returns to the saved state, so the check compares
    // content, not a dirty flag.
    raw()[100] ^= 1;
    EXPECT_TRUE(imageChangedSinceSaved(ws(), files));
    raw()[100] ^= 1;
    EXPECT_FALSE(imageChangedSinceSaved(ws(), files));
    ws().image.colourImage = true;  // a synthesis changes the planes and the flag
    EXPECT_TRUE(imageChangedSinceSaved(ws(), files));
    // Saving as standard FITS counts as saving the work; saving a flat does not.
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::StandardFits, file("x.fits")), SaveOutcome::Ok);
    EXPECT_FALSE(imageChangedSinceSaved(ws(), files));
    ws().images.colourPlanes[kBlue][5] ^= 1;
    EXPECT_TRUE(imageChangedSinceSaved(ws(), files));
    // A flat field saved is another image: the work is still unsaved.
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Flat, file("flat")), SaveOutcome::Ok);
    EXPECT_TRUE(imageChangedSinceSaved(ws(), files));
    // Loading the saved file makes its content the saved state again.
    ASSERT_EQ(load("x.fits").status, LoadStatus::Image);
    EXPECT_FALSE(imageChangedSinceSaved(ws(), files));

    // The question uses the image's name, which the load set to x.fits.
    EXPECT_EQ(saveChangesQuestion(ws()), "Save changes to x.fits?");
    EXPECT_EQ(nextStepFor(SaveChangesAnswer::Save), NextStep::SaveThenAsk);
    EXPECT_EQ(nextStepFor(SaveChangesAnswer::Discard), NextStep::Proceed);
    EXPECT_EQ(nextStepFor(SaveChangesAnswer::Cancel), NextStep::Stay);
}

}  // namespace
}  // namespace vesperin::testing

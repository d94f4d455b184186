/*
 * Tests the FITS writer and reader, the quick save, date filling and the details dialog model,
 * each on the fixture's own workspace and FilesState. Headers come from fitsHeader and are checked
 * as 80-byte cards. Whole files go through writeFits and come back through loadImageFile, which
 * restores pixels, settings and FitsFields from the cards. The sizes asserted here follow one
 * pattern: a 72-card header of 5760 bytes, then 872320 bytes for each 752 by 580 plane of 16-bit
 * pixels, plus 320 trailing spaces for a binned mono frame.
 */
#include <cstring>

#include "core/settings_file.h"
#include "files/fits_cards.h"
#include "files/fits_commands.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

using FitsTest = FilesTest;

// Pads the expected text with spaces to the fixed 80 columns, so the table below only needs the
// significant part of each card.
std::string pad80(std::string card) {
    card.resize(80, ' ');
    return card;
}

// Cards are numbered from 1, as in the tables: card 1 is bytes 0 to 79, and card 46 starts at byte
// 3600.
std::string cardOf(const std::string& bytes, int number) { return bytes.substr(80 * (number - 1), 80); }

TEST_F(FitsTest, HeaderCardsByteForByte) {
    auto& s = ws().settings;
    s.fitsObject = "M42";
    s.fitsTelescope = "LX200";
    s.fitsObserver = "Ann";
    s.fitsOrigin = "";
    // History is split into 68-character cards. Card 28 holds the 68 h's, card 29 holds the 32 i's
    // padded to 68, and the two cards after them are blank.
    s.fitsHistory = std::string(68, 'h') + std::string(32, 'i');  // 100 characters
    s.fitsComment = "dark sky";
    // Slot 0 of the processing history becomes card 13. The empty slots still produce HISTORY
    // cards with empty quotes, through card 27.
    std::snprintf(ws().image.processingHistory.entries[0].data(), kHistoryEntryChars, "Median Filter");
    files.fits.dateObs = "2024-05-17";
    files.fits.timeObs = "03:07:45";
    files.fits.exposureSeconds = 30.0;
    // A negative value checks the sign handling: its card below is one column wider than the
    // positive reals.
    files.fits.focalLength = -2.5;
    ws().image.binnedFrame = true;
    // The last argument is the colour flag. This header is monochrome, so NAXIS is 2.
    const FitsHeader h = fitsHeader(ws(), files.fits, false);
    const std::string bytes(h.begin(), h.end());
    const std::pair<int, std::string> expected[] = {
        {1, "SIMPLE  =                    T /"},
        {2, "BITPIX  =                   16 /"},
        {3, "NAXIS   =                    2 /"},
        {4, "NAXIS1  =                  752 /"},
        {5, "NAXIS2  =                  580 /"},
        {6, "OBJECT  = 'M42'"},
        {7, "TELESCOP= 'LX200'"},
        {8, "INSTRUME= 'Corvane Optics CCD'"},
        {9, "OBSERVER= 'Ann'"},
        {10, "ORIGIN  = ''"},
        {11, "DATE-OBS= '2024-05-17'"},
        {12, "TIME-OBS= '03:07:45'"},
        {13, "HISTORY = 'Median Filter'"},
        {14, "HISTORY = ''"},
        {27, "HISTORY = ''"},
        {28, "HISTORY = '" + std::string(68, 'h') + "'"},
        {29, "HISTORY = '" + std::string(32, 'i') + std::string(36, ' ') + "'"},
        {30, "HISTORY = '" + std::string(68, ' ') + "'"},
        {31, "HISTORY = '" + std::string(68, ' ') + "'"},
        {32, "COMMENT = 'dark sky" + std::string(60, ' ') + "'"},
        {36, "BZERO   =   +3.2768000000E+04"},
        {37, "BSCALE  =   +1.0000000000E+00"},
        {38, "PIXWIDTH=    8.6000000000E-03"},
        {39, "PIXHEIGH=    8.3000000000E-03"},
        {40, "SATURATE=                32768"},
        {41, "EXPTIME =    3.0000000000E+01"},
        {42, "FOCALLEN=    -2.5000000000E+00"},
        {43, "APERTURE=    0.0000000000E+00"},
        {44, "FILTER  = 'None'"},
        {45, "FILETYPE= 'BINNED'"},
        {46, "END"},
        {47, ""},
        {72, ""},
    };
    // Cards 47 and 72 check that blank cards fill the header out to its 72nd card.
    for (const auto& [number, text] : expected) EXPECT_EQ(cardOf(bytes, number), pad80(text)) << "card " << number;

    // With unsigned format, an unbinned frame and the colour argument true, five cards change.
    // BZERO drops to 0, SATURATE rises to 65535 and FILETYPE reads NORMAL.
    s.fitsUnsignedInteger = true;
    ws().image.binnedFrame = false;
    const FitsHeader u = fitsHeader(ws(), files.fits, true);
    const std::string ub(u.begin(), u.end());
    EXPECT_EQ(cardOf(ub, 1), pad80("SIMPLE  =                    F /"));
    EXPECT_EQ(cardOf(ub, 3), pad80("NAXIS   =                    6 /"));
    EXPECT_EQ(cardOf(ub, 36), pad80("BZERO   =   +0.0000000000E+00"));
    EXPECT_EQ(cardOf(ub, 40), pad80("SATURATE=                65535"));
    EXPECT_EQ(cardOf(ub, 45), pad80("FILETYPE= 'NORMAL'"));
}

TEST_F(FitsTest, DataIsBigEndianWithOffsetOrUnsigned) {
    auto& raw = ws().images.rawFrameBuffer;
    raw[0] = 0;
    raw[1] = 65535;
    raw[2] = 0x1234;
    ASSERT_EQ(writeFits(ws(), files.fits, file("a.FIT"), false), FitsWriteResult::Ok);
    std::string bytes = readFile(file("a.FIT"));
    // 5760 header bytes plus 752 × 580 pixels at two bytes each: 5760 + 872320 = 878080.
    ASSERT_EQ(bytes.size(), 878080u);
    // In signed format the value minus 32768 is stored big-endian, which flips the top bit. So 0
    // becomes 0x8000, 65535 becomes 0x7FFF and 0x1234 becomes 0x9234.
    EXPECT_EQ(be16(bytes, 5760), 0x8000);
    EXPECT_EQ(be16(bytes, 5762), 0x7FFF);
    EXPECT_EQ(be16(bytes, 5764), 0x9234);

    // In unsigned format the value is stored as it is. A binned frame adds 320 spaces after the
    // pixels: 878080 + 320 = 878400.
    ws().settings.fitsUnsignedInteger = true;
    ws().image.binnedFrame = true;
    ASSERT_EQ(writeFits(ws(), files.fits, file("b.FIT"), false), FitsWriteResult::Ok);
    bytes = readFile(file("b.FIT"));
    ASSERT_EQ(bytes.size(), 878400u);
    EXPECT_EQ(be16(bytes, 5762), 0xFFFF);
    EXPECT_EQ(bytes.substr(878080), std::string(320, ' '));
}

// Every layout comes back bit for bit, with its text fields and flags.
TEST_F(FitsTest, RoundTripsInEveryLayout) {
    // Each case gives the layout flags and the exact length they must produce. A colour file holds
    // the mono block plus three planes: 5760 + 4 × 872320 = 3495040.
    struct Case {
        bool colour, binned, unsignedFormat;
        std::uint64_t length;
    } cases[] = {{false, false, false, 878080}, {false, true, false, 878400}, {false, false, true, 878080},
                 {false, true, true, 878400},   {true, false, false, 3495040}, {true, true, true, 3495040}};
    auto& im = ws().images;
    for (const Case& c : cases) {
        fillPattern(im.rawFrameBuffer, 11);
        for (std::size_t p = 0; p < 3; ++p) fillPattern(im.colourPlanes[p], static_cast<std::uint16_t>(100 + p));
        ws().image.colourImage = c.colour;
        ws().image.binnedFrame = c.binned;
        ws().settings.fitsUnsignedInteger = c.unsignedFormat;
        ws().settings.fitsObject = "NGC 7000";
        ws().settings.fitsComment = "c";
        files.fits.filter = "Red";
        files.fits.exposureSeconds = 12.25;
        std::snprintf(ws().image.processingHistory.entries[2].data(), kHistoryEntryChars, "x");
        // These copies, taken before the write, are the reference for the bit-for-bit check after
        // the load.
        const Plane16 raw = im.rawFrameBuffer;
        const auto planes = im.colourPlanes;
        ASSERT_EQ(writeFits(ws(), files.fits, file("r.FIT"), c.colour), FitsWriteResult::Ok);
        ASSERT_EQ(std::filesystem::file_size(file("r.FIT")), c.length);

        // Everything the file should restore is wiped or inverted first, so each expectation below
        // can pass only if the loader set it from the file.
        std::fill(im.rawFrameBuffer.begin(), im.rawFrameBuffer.end(), 0);
        for (auto& plane : im.colourPlanes) std::fill(plane.begin(), plane.end(), 0);
        ws().image.binnedFrame = !c.binned;
        ws().settings.fitsUnsignedInteger = !c.unsignedFormat;
        files.fits = FitsFields{};
        // The load must also set colourImage, which the loop leaves as it was before the write.
        ASSERT_EQ(loadImageFile(ws(), files, file("r.FIT"), im.rawFrameBuffer).status, LoadStatus::Image);
        EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, im.rawFrameBuffer.begin()));
        if (c.colour) {
            for (std::size_t p = 0; p < 3; ++p)
                EXPECT_TRUE(std::equal(planes[p].begin(), planes[p].begin() + kFullPixels, im.colourPlanes[p].begin()));
        }
        EXPECT_EQ(ws().image.colourImage, c.colour);
        EXPECT_EQ(ws().image.binnedFrame, c.binned);
        EXPECT_EQ(ws().settings.fitsUnsignedInteger, c.unsignedFormat);
        EXPECT_EQ(ws().settings.fitsObject, "NGC 7000");
        EXPECT_EQ(files.fits.filter, "Red");
        EXPECT_EQ(files.fits.exposureSeconds, 12.25);
        // pixelWidth was reset together with FitsFields, yet it comes back from the PIXWIDTH card
        // the writer emitted.
        EXPECT_EQ(files.fits.pixelWidth, 0.0086);
        EXPECT_EQ(ws().image.processingHistory.line(2), "x");
        EXPECT_EQ(ws().settings.fitsComment.size(), 68u * 3 + 51);  // the cards' padding comes back
    }
}

TEST_F(FitsTest, EightBitColourFileLoadsPlanesTimes128) {
    ws().image.colourImage = true;
    // The header is built with the colour flag. The bytes after it are laid down by hand in the
    // 8-bit layout: 5760 + 872320 + 3 × 436160 = 2186560.
    const FitsHeader h = fitsHeader(ws(), files.fits, true);
    std::string bytes(h.begin(), h.end());
    // Each 16-bit pixel reads 0x8080 big-endian. Removing the 32768 offset leaves 0x0080, which is
    // 128.
    bytes += std::string(872320, '\x80');  // 0x8080 stored: raw 0x0080
    // Each 8-bit plane has one byte per pixel (436160 bytes) and loads multiplied by 128. The
    // values 1, 2 and 3 become 128, 256 and 384 in red, green and blue.
    bytes += std::string(436160, '\x01') + std::string(436160, '\x02') + std::string(436160, '\x03');
    writeFile(file("c8.FIT"), bytes);
    ASSERT_EQ(loadImageFile(ws(), files, file("c8.FIT"), ws().images.rawFrameBuffer).layout, FileLayout::FitsColour8);
    EXPECT_EQ(ws().images.rawFrameBuffer[9], 128);
    EXPECT_EQ(ws().images.colourPlanes[kRed][9], 128);
    EXPECT_EQ(ws().images.colourPlanes[kGreen][9], 256);
    EXPECT_EQ(ws().images.colourPlanes[kBlue][9], 384);
}

TEST_F(FitsTest, ForeignFilesAreRefusedByCardPosition) {
    const FitsHeader h = fitsHeader(ws(), files.fits, false);
    const std::string good(h.begin(), h.end());
    struct Case {
        int card;
        std::size_t column;
        const char* text;
    } cases[] = {{2, 28, "8 "}, {2, 28, "32"}, {3, 29, "3"}, {4, 27, "751"}, {5, 27, "290"}};
    for (const Case& c : cases) {
        std::string bytes = good;
        std::memcpy(bytes.data() + 80 * (c.card - 1) + c.column, c.text, std::strlen(c.text));
        writeFile(file("f.FIT"), bytes + std::string(872320, '\0'));
        // Cleared so that each case must produce exactly one message box.
        env.messenger.boxes.clear();
        EXPECT_EQ(loadImageFile(ws(), files, file("f.FIT"), ws().images.rawFrameBuffer).status, LoadStatus::FitsNotOurs);
        EXPECT_EQ(messages(), std::vector<std::string>{"Unable to load FITS file, File was not saved by this program"});
    }
}

// A damaged or foreign header must not hand its faults on to the files written
// from it: text keeps its printable characters, a real that is no number reads as 0.
TEST_F(FitsTest, DamagedCardsGivePrintableTextAndNumbers) {
    files.fits.exposureSeconds = 30.0;
    const FitsHeader h = fitsHeader(ws(), files.fits, false);
    std::string bytes(h.begin(), h.end());
    // Column 11 is the first character inside the quotes of a text card. Column 13 is where the
    // numbers of the real cards start.
    auto put = [&](int card, std::size_t column, const std::string& text) {
        bytes.replace(80 * static_cast<std::size_t>(card - 1) + column, text.size(), text);
    };
    // The explicit length keeps the embedded NUL. The loader drops it and stops at the quote,
    // which leaves "M4 2".
    put(6, 11, std::string("M4\0 2'", 6));   // OBJECT with a NUL
    // 69 characters from column 11 reach the card's last column. The unterminated value is read to
    // the end and kept whole.
    put(7, 11, std::string(69, 'T'));        // TELESCOP without its closing quote
    put(13, 11, "\001Dark\xe9\x7f'");        // a history line with control and 8-bit bytes
    put(28, 11, std::string("\tsky\n", 5));  // HISTORY text
    put(41, 13, "NAN             ");         // EXPTIME
    put(42, 13, "-inf            ");         // FOCALLEN
    put(43, 13, "1.5E+999        ");         // APERTURE, out of range
    put(38, 13, "2.5E-03 garbage ");         // PIXWIDTH: the number before the rest
    writeFile(file("d.FIT"), bytes + std::string(872320, '\0'));
    // The damaged header still loads as an image; only the values taken from it are cleaned.
    ASSERT_EQ(loadImageFile(ws(), files, file("d.FIT"), ws().images.rawFrameBuffer).status, LoadStatus::Image);
    const auto& s = ws().settings;
    EXPECT_EQ(s.fitsObject, "M4 2");
    EXPECT_EQ(s.fitsTelescope, std::string(69, 'T'));
    EXPECT_EQ(ws().image.processingHistory.line(0), "Dark");
    EXPECT_EQ(s.fitsHistory.substr(0, 4), "sky ");
    // NaN, infinity and an exponent too large for a double all read as 0, not as the value held
    // before the load.
    EXPECT_EQ(files.fits.exposureSeconds, 0.0);
    EXPECT_EQ(files.fits.focalLength, 0.0);
    EXPECT_EQ(files.fits.aperture, 0.0);
    // When a value is followed by other text, only its leading number is taken.
    EXPECT_EQ(files.fits.pixelWidth, 2.5e-3);
}

TEST(FitsCards, RealsReadBackWhateverTheirSign) {
    char card[80];
    // The values cover zero, small, negative, very large and tiny negative numbers, so the sign
    // column and the exponent width are both exercised.
    for (double v : {0.0, 8.6e-3, -2.5, 1e300, -7.25e-12}) {
        fits::realCard(card, "EXPTIME =", v);
        EXPECT_DOUBLE_EQ(fits::realValue(card), v);
    }
    // 0.0086 is written with ten digits after the point and exponent E-03, the same text as the
    // PIXWIDTH card.
    EXPECT_EQ(fits::formatReal(0.0086), "8.6000000000E-03");
}

TEST_F(FitsTest, QuickSaveNumbersWrapAndStoreTheLastNumber) {
    // The casts make 65528 and above arrive as negative int16 values. After 65529 the sequence
    // wraps to 1.
    EXPECT_EQ(nextAutosaveNumber(0), 1);
    EXPECT_EQ(nextAutosaveNumber(static_cast<std::int16_t>(65528)), 65529);
    EXPECT_EQ(nextAutosaveNumber(static_cast<std::int16_t>(65529)), 1);
    EXPECT_EQ(nextAutosaveNumber(static_cast<std::int16_t>(65530)), 1);

    ws().settings.lastAutosaveNumber = 41;
    // The message names the next number, 42, not the stored 41.
    EXPECT_EQ(quickSaveMessage(ws(), files), "c:\\AUTOSAVE\\IMG   42.IMG");
    // The end is 61 seconds after the start. TIME-OBS becomes 03:08:15, 30 seconds after the
    // start, which is the midpoint with the half second dropped.
    files.exposureStart = 1715915265;  // 2024-05-17 03:07:45 UT
    files.exposureEnd = 1715915265 + 61;
    ASSERT_EQ(quickSaveFits(ws(), files), QuickSaveResult::Ok);
    EXPECT_EQ(files.fits.timeObs, "03:08:15");
    EXPECT_EQ(files.fits.dateObs, "2024-05-17");
    // The quick save writes IMG42.FIT, named with the new number, as a plain mono file of 878080
    // bytes.
    const std::string bytes = readFile(env.map("c:\\autosave\\IMG42.FIT"));
    ASSERT_EQ(bytes.size(), 878080u);
    EXPECT_EQ(cardOf(bytes, 12), pad80("TIME-OBS= '03:08:15'"));
    // The new number is also written to the settings file and read back here with loadSettings.
    SettingsRecord stored;
    ASSERT_EQ(loadSettings(stored, ws().platform), SettingsResult::Ok);
    EXPECT_EQ(stored.lastAutosaveNumber, 42);
}

TEST_F(FitsTest, FailedQuickSaveKeepsNumberAndSettings) {
    // The autosave directory points at a regular file, so creating the FITS file inside it fails.
    ws().settings.autosaveDirectory = (env.root() / "not-a-folder").string();
    writeFile(env.root() / "not-a-folder", "a file");
    ws().settings.lastAutosaveNumber = 7;
    EXPECT_EQ(quickSaveFits(ws(), files), QuickSaveResult::WriteFailed);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to create file, check disk space"});
    // On failure neither the in-memory number nor the settings file changes, and no .ini file
    // appears in the autosave folder.
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 7);
    EXPECT_FALSE(std::filesystem::exists(env.map("c:\\autosave\\VESPRINC.ini")));
}

TEST(FitsDate, ShortDateIsReplacedByTodaysLocalDate) {
    // Time zone 0 makes the local date of the timestamp equal its UT date.
    applyTimeZone(0);
    FitsFields f;
    // An eight-character date is replaced, while a full ten-character date such as 1999-12-31 is
    // kept.
    f.dateObs = "2004-1-1";
    fillEmptyDate(f, 1715915265);
    EXPECT_EQ(f.dateObs, "2024-05-17");
    f.dateObs = "1999-12-31";
    fillEmptyDate(f, 1715915265);
    EXPECT_EQ(f.dateObs, "1999-12-31");
}

TEST_F(FitsTest, DetailsDialogRules) {
    ws().settings.hoursToUt = 14;
    files.fits.aperture = 3.5;
    FitsDetailsModel m(ws(), files.fits);
    // A stored offset of 14 is shown as 0 by the model.
    EXPECT_EQ(m.hoursFromUt, 0);
    EXPECT_EQ(m.aperture, "3.500000");
    EXPECT_EQ(m.imageFormat, "High Res");
    // Fifteen steps up from 0 end at -11, so lineUp stops there. One lineDown then gives -10,
    // which apply stores.
    for (int i = 0; i < 15; ++i) m.lineUp();
    EXPECT_EQ(m.hoursFromUt, -11);
    m.lineDown();
    m.toggleUnsigned();
    // apply cuts the object to 68 characters, keeps the old aperture when its text is not a
    // number, and accepts a leading space in the exposure.
    m.object = std::string(100, 'o');
    m.aperture = "not a number";
    m.exposure = " 45.5";
    m.apply(ws(), files.fits);
    EXPECT_EQ(ws().settings.hoursToUt, -10);
    EXPECT_TRUE(ws().settings.fitsUnsignedInteger);
    EXPECT_EQ(ws().settings.fitsObject.size(), 68u);
    EXPECT_EQ(files.fits.aperture, 3.5);
    EXPECT_EQ(files.fits.exposureSeconds, 45.5);
}

}  // namespace
}  // namespace vesperin::testing

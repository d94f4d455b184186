// A colour image through every colour file: saved, cleared, opened, and its
// planes are back in their places; the colour TIFFs take what the display shows.

#include "core/colour_display.h"
#include "files/display_bitmap.h"
#include "files/fits_file.h"
#include "files/image_save.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

class ColourFilesTest : public FilesTest {
protected:
    ColourFilesTest() {
        auto& im = ws().images;
        fillPattern(im.rawFrameBuffer, 5);
        for (std::size_t p = 0; p < 3; ++p)
            fillPattern(im.colourPlanes[p], static_cast<std::uint16_t>(0x1111 * (p + 1)));
        ws().image.colourImage = true;
        saved = im.colourPlanes;
        savedRaw = im.rawFrameBuffer;
    }
    void clearImage() {
        auto& im = ws().images;
        std::fill(im.rawFrameBuffer.begin(), im.rawFrameBuffer.end(), 0);
        for (auto& plane : im.colourPlanes) std::fill(plane.begin(), plane.end(), 0);
        ws().image.colourImage = false;
    }
    // The 16-bit file with its three planes cut to 8 bits (the low byte of
    // each value), as an 8-bit colour file holds them: red, green, blue.
    void writeEightBitCopy(const std::string& from, const std::string& to, std::size_t planesAt) {
        std::string bytes = readFile(file(from)).substr(0, planesAt);
        for (ColourPlane p : {kRed, kGreen, kBlue})
            for (std::size_t i = 0; i < kFullPixels; ++i) bytes += static_cast<char>(saved[p][i] & 0xFF);
        writeFile(file(to), bytes);
    }

    std::array<Plane16, 3> saved;
    Plane16 savedRaw;
};

TEST_F(ColourFilesTest, EveryColourLayoutComesBackThroughOpen) {
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Raw, file("~c16")), SaveOutcome::Ok);
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Fits, file("c16.fit")), SaveOutcome::Ok);
    writeEightBitCopy("~c16", "~c8", 10 + 872320);
    writeEightBitCopy("c16.fit", "c8.fit", 5760 + 872320);
    ASSERT_EQ(std::filesystem::file_size(file("~c8")), 2180810u);
    ASSERT_EQ(std::filesystem::file_size(file("c8.fit")), 2186560u);

    struct Case {
        const char* name;
        FileLayout layout;
        bool eightBit;
    };
    for (const Case c : {Case{"~c16", FileLayout::RawColour16, false}, Case{"c16.fit", FileLayout::FitsColour16, false},
                         Case{"~c8", FileLayout::RawColour8, true}, Case{"c8.fit", FileLayout::FitsColour8, true}}) {
        clearImage();
        const LoadOutcome out = loadImageFile(ws(), files, file(c.name), ws().images.rawFrameBuffer);
        ASSERT_EQ(out.status, LoadStatus::Image) << c.name;
        EXPECT_EQ(out.layout, c.layout) << c.name;
        EXPECT_TRUE(ws().image.colourImage) << c.name;
        EXPECT_TRUE(std::equal(savedRaw.begin(), savedRaw.begin() + kFullPixels, ws().images.rawFrameBuffer.begin()))
            << c.name;
        for (ColourPlane p : {kRed, kGreen, kBlue}) {
            const Plane16& plane = ws().images.colourPlanes[p];
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < kFullPixels; ++i) {
                const int expected = c.eightBit ? (saved[p][i] & 0xFF) * 128 : saved[p][i];
                wrong += plane[i] != expected;
            }
            EXPECT_EQ(wrong, 0u) << c.name << " plane " << p;
        }
    }
    EXPECT_TRUE(messages().empty());
}

// The 8-bit colour TIFF holds the colour display: Save as TIFF builds it from
// the image, so a buffer left from another image (or never built, as in a
// command-line run) does not reach the file.
TEST_F(ColourFilesTest, EightBitColourTiffHoldsTheDisplayBuiltFromTheImage) {
    ws().display.autoContrast = true;
    ws().display.colourDisplayMode = 'N';
    auto& shown = ws().images.colourDisplayBuffer;
    std::fill(shown.begin(), shown.end(), std::uint8_t{0xAB});  // stale
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Tiff, file("c8.TIF")), SaveOutcome::Ok);
    const std::string tiff = readFile(file("c8.TIF"));
    ASSERT_EQ(tiff.size(), 1308792u);

    // What the refresh shows, written as the display bitmap.
    std::fill(shown.begin(), shown.end(), std::uint8_t{0});
    ASSERT_EQ(refreshDisplayFiles(ws()), BitmapResult::Ok);
    const std::string bmp = readFile(env.root() / "autosave" / "zavuzozud.bmp");
    std::size_t wrong = 0;
    for (std::size_t y = 0; y < 580; ++y)
        for (std::size_t x = 0; x < 752; ++x)
            for (std::size_t c = 0; c < 3;
                 ++c)  // TIFF red, green, blue top row first; bitmap blue, green, red bottom first
                wrong += tiff[306 + (y * 752 + x) * 3 + c] != bmp[54 + ((579 - y) * 752 + x) * 3 + 2 - c];
    EXPECT_EQ(wrong, 0u);
}

// The 16-bit colour file's scaling works in planes of its own: the colour
// undo copy and the planes themselves are as they were after the save.
TEST_F(ColourFilesTest, SixteenBitColourTiffLeavesPlanesAndUndoCopy) {
    for (std::size_t p = 0; p < 3; ++p) fillPattern(ws().images.colourUndoPlanes[p], static_cast<std::uint16_t>(p + 9));
    const auto undo = ws().images.colourUndoPlanes;
    ws().settings.save16BitTiff = true;
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Tiff, file("c16.TIF")), SaveOutcome::Ok);
    EXPECT_EQ(std::filesystem::file_size(file("c16.TIF")), kTiffColour16Length);
    EXPECT_TRUE(ws().images.colourUndoPlanes == undo);
    EXPECT_TRUE(ws().images.colourPlanes == saved);
}

}  // namespace
}  // namespace vesperin::testing

/*
 * Tests the operations that use a second image held in the filter scratch buffer: dark
 * subtraction, flat-field correction, the file filter choice, and subtractDarkFile's result codes
 * and messages. It also tests loadSecondImage, which reads a raw file into the scratch buffer
 * without touching the current image or its state.
 */
#include <gtest/gtest.h>

#include "files/raw_file.h"
#include "processing/dark_file.h"
#include "processing/second_image.h"
#include "processing/second_image_loader.h"
#include "processing/history.h"
#include "processing_fixture.h"

namespace vesperin::testing {

class SecondImageTest : public ProcessingTest {
protected:
    Plane16& scratch = ws.images.filterScratchBuffer;
    void fillScratch(std::uint16_t v) { std::fill(scratch.begin(), scratch.begin() + 436160, v); }
    // A raw file of 872,330 bytes: the header, then every pixel `value`.
    std::filesystem::path rawFile(const char* name, const std::string& header, std::uint16_t value,
                                  std::size_t length = kDarkFileBytes) {
        // The header is padded or cut to 10 bytes and each pixel follows low byte first. The whole
        // is then cut or zero-padded to `length`, so a short length truncates the pixel data.
        std::string bytes = header;
        bytes.resize(10, ' ');
        for (std::size_t i = 0; i < 436160; ++i) {
            bytes.push_back(static_cast<char>(value & 0xFF));
            bytes.push_back(static_cast<char>(value >> 8));
        }
        bytes.resize(length, '\0');
        const auto path = env.root() / name;
        writeFile(path, bytes);
        return path;
    }
};

TEST_F(SecondImageTest, DarkSubtractionClipsAtZeroAndKeepsSaturatedPixels) {
    fillScratch(1000);
    // With a dark of 1000, results clip at 0, pixels of 65500 and up stay as they were, and 65499
    // is still corrected.
    const std::pair<int, int> cases[] = {{5000, 4000}, {1000, 0}, {999, 0}, {65499, 64499}, {65500, 65500}, {65535, 65535}};
    for (std::size_t k = 0; k < std::size(cases); ++k) px(static_cast<int>(k), 50) = static_cast<std::uint16_t>(cases[k].first);
    markLabel();  // the dark is subtracted from every pixel, the label band too
    subtractDarkFrame(ws);
    for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(px(static_cast<int>(k), 50), cases[k].second) << cases[k].first;
    // The marker value 17 minus 1000 clips to 0.
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(ws.image.processingHistory.line(0), "Dark Frame Subtracted");
}

TEST_F(SecondImageTest, UniformFlatMultipliesBy1Point0802) {
    fillScratch(20000);
    // A uniform flat of 20000 gives a level of 21604, so each corrected pixel is multiplied by
    // 21604 / 20000 = 1.0802.
    EXPECT_DOUBLE_EQ(flatLevel(scratch), 0.0002 * 5401 * 20000);
    fill(10000);
    // 65000 * 1.0802 gives 70213, above the 16-bit top.
    px(100, 100) = 65000;
    px(100, 101) = 65534;  // too bright to correct
    NoProgress none;
    applyFlatField(ws, none);
    const auto scaled = [](int p) { return static_cast<int>(static_cast<double>(p) / 20000 * (0.0002 * 5401 * 20000)); };
    EXPECT_EQ(px(300, 300), scaled(10000));
    EXPECT_EQ(px(300, 300), 10802);
    EXPECT_EQ(px(100, 100), 65535);  // capped
    EXPECT_EQ(px(100, 101), 65534);
    EXPECT_EQ(px(4, 300), 10000);    // columns 0..4 and 751 stay
    EXPECT_EQ(px(751, 300), 10000);
    EXPECT_EQ(px(300, 0), 10000);    // the first row stays
    EXPECT_EQ(ws.image.processingHistory.line(0), "Flat Field Subtracted");
}

TEST_F(SecondImageTest, FlatPixelsOfZeroLeaveTheImageAlone) {
    fillScratch(20000);
    scratch[static_cast<std::size_t>(200 + 752 * 200)] = 0;
    fill(10000);
    NoProgress none;
    applyFlatField(ws, none);
    EXPECT_EQ(px(200, 200), 10000);
    markLabel();
    // fill overwrites the marker, so markLabel is called again before the second run.
    fill(10000);
    markLabel();
    applyFlatField(ws, none);
    EXPECT_EQ(px(300, 10), 10000);  // with the label the first corrected row is 11
    EXPECT_EQ(px(300, 11), 10802);
}

TEST_F(SecondImageTest, FileDialogRemembersItsFilter) {
    // The filter index follows the name: a .fit suffix in either case gives 2, .raw gives 3, and
    // "~dark" gives 1.
    EXPECT_EQ(secondImageFilterFor("dark.FIT"), 2);
    EXPECT_EQ(secondImageFilterFor("dark.fit"), 2);
    EXPECT_EQ(secondImageFilterFor("~dark"), 1);
    EXPECT_EQ(secondImageFilterFor("dark.raw"), 3);
}

TEST_F(SecondImageTest, SubtractDarkFileCodes) {
    // 436164 entries, four more than the image; shared by all cases, and still holding the good
    // case's 1200 at the end.
    Plane16 dark(436164, 0);
    struct Case {
        const char* name;
        std::string header;
        std::size_t length;
        bool imageBinned;
        DarkFileResult result;
    };
    // Each case fails one check: no file, a file one byte short, a BINNED header for an unbinned
    // image, a NORMAL header for a binned image; the last passes.
    const Case cases[] = {
        {"missing", "", 0, false, DarkFileResult::CannotOpen},
        {"short", "NORMAL", kDarkFileBytes - 1, false, DarkFileResult::NotKvFile},
        {"binned", "BINNED", kDarkFileBytes, false, DarkFileResult::BinnedDark},
        {"normal", "NORMAL", kDarkFileBytes, true, DarkFileResult::UnbinnedDark},
        {"good", "NORMAL", kDarkFileBytes, false, DarkFileResult::Ok},
    };
    for (const Case& c : cases) {
        env.messenger.boxes.clear();
        fill(5000);
        ws.image.binnedFrame = c.imageBinned;
        // A length of 0 writes no file and points at a missing path.
        const auto path = c.length ? rawFile(c.name, c.header, 1200, c.length) : env.root() / "none";
        bool loaded = false;
        EXPECT_EQ(subtractDarkFile(ws, loaded, path.string(), dark), c.result) << c.name;
        if (c.result == DarkFileResult::Ok) {
            EXPECT_TRUE(loaded);
            // 5000 - 1200 = 3800.
            EXPECT_EQ(px(10, 10), 3800);
            EXPECT_TRUE(env.messenger.boxes.empty());
        } else {
            // On failure the image is untouched, and exactly one box shows the caption and
            // darkFileMessage's text for the code.
            EXPECT_EQ(px(10, 10), 5000) << c.name;
            ASSERT_EQ(env.messenger.boxes.size(), 1u);
            EXPECT_EQ(env.messenger.boxes[0].caption, "Rook_R7C");
            EXPECT_EQ(env.messenger.boxes[0].text, darkFileMessage(c.result));
        }
    }
    // Once loaded the buffer is used as it is, without the 65,500 guard of the menu command.
    bool loaded = true;
    fill(65535);
    // With loaded true the path is not opened, so a missing file still succeeds using the 1200
    // dark left by the good case.
    EXPECT_EQ(subtractDarkFile(ws, loaded, "/nonexistent", dark), DarkFileResult::Ok);
    EXPECT_EQ(px(3, 3), 65535 - 1200);
}

TEST_F(SecondImageTest, SecondImageReaderKeepsTheCurrentImageState) {
    const auto path = rawFile("flat", "NORMAL", 777);
    fill(4321);
    ws.image.imageName = "m42";
    appendHistory(ws.image.processingHistory, "Sine Stretch");
    ws.settings.fitsObject = "M42";
    FilesState files;
    ASSERT_EQ(loadSecondImage(ws, files, path), SecondImageResult::Loaded);
    // The file's pixels go to the scratch buffer; the raw image, name, history and FITS object
    // stay as set above.
    EXPECT_EQ(scratch[1234], 777);
    EXPECT_EQ(px(5, 5), 4321);
    EXPECT_EQ(ws.image.imageName, "m42");
    EXPECT_EQ(ws.image.processingHistory.line(0), "Sine Stretch");
    EXPECT_EQ(ws.settings.fitsObject, "M42");
}

TEST_F(SecondImageTest, SecondImageReaderRefusals) {
    FilesState files;
    const auto binned = rawFile("binned", "BINNED", 5);
    ws.image.binnedFrame = false;
    EXPECT_EQ(loadSecondImage(ws, files, binned), SecondImageResult::BinnedDark);
    EXPECT_EQ(env.messenger.boxes.back().text, "Darkframe is binned, image is not binned");
    // A refused load leaves binnedFrame as it was.
    EXPECT_FALSE(ws.image.binnedFrame);
    const auto normal = rawFile("normal", "NORMAL", 5);
    ws.image.binnedFrame = true;
    EXPECT_EQ(loadSecondImage(ws, files, normal), SecondImageResult::UnbinnedDark);
    EXPECT_EQ(env.messenger.boxes.back().text, "Darkframe is not binned, image is binned");
    const auto odd = rawFile("odd", "NORMAL", 5, 1000);
    EXPECT_EQ(loadSecondImage(ws, files, odd), SecondImageResult::NotKvFile);
    EXPECT_EQ(env.messenger.boxes.back().text, "Sorry, you didn't choose an KV File");
}

}  // namespace vesperin::testing

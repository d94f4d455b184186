/*
 * Tests hot pixel maps: finding bright pixels in the frame, saving and loading the map file,
 * repairing the image from it, renaming the map, and the threshold dialog model. The fixture fills
 * the 752-wide frame with 1000, so only pixels a test sets can reach a threshold. list() returns
 * the first hotPixelCount entries of the workspace's list. mapFile builds a map file by hand: the
 * magic bytes, a little-endian count, then one little-endian index per entry.
 */
#include <cstring>

#include "files/byte_order.h"
#include "files/hot_pixels.h"
#include "files/raw_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

class HotPixelTest : public FilesTest {
protected:
    // 1000 is below every threshold used here, so background pixels never count.
    HotPixelTest() { std::fill(raw().begin(), raw().end(), 1000); }
    Plane16& raw() { return ws().images.rawFrameBuffer; }
    std::vector<std::uint32_t> list() {
        const auto& im = env.ws().images;
        return {im.hotPixelList.begin(), im.hotPixelList.begin() + static_cast<std::ptrdiff_t>(im.hotPixelCount)};
    }
    std::string mapFile(std::uint32_t count, const std::vector<std::uint32_t>& entries) {
        std::string bytes(kHotPixelMagic, kHotPixelMagicBytes);
        std::uint8_t n[4];
        putLe32(n, count);
        bytes.append(reinterpret_cast<char*>(n), 4);
        for (std::uint32_t e : entries) {
            putLe32(n, e);
            bytes.append(reinterpret_cast<char*>(n), 4);
        }
        return bytes;
    }
};

TEST_F(HotPixelTest, CalculateListsPixelsInsideTheBorderInRowOrder) {
    files.hotPixels.threshold = 5000;
    // Pixels at x 4 and 747 and at y 4 and 576 lie in the border and are left out. The outermost
    // pixels examined are at x 5 and 746 and at y 5 and 575. A value equal to the threshold counts
    // as hot.
    for (auto [x, y] : {std::pair{4, 100}, {5, 100}, {746, 100}, {747, 100}, {300, 4}, {300, 5}, {300, 575}, {300, 576},
                        {10, 200}})
        raw()[static_cast<std::size_t>(x + 752 * y)] = 5000;
    EXPECT_EQ(calculateHotPixelMap(ws(), files.hotPixels), HotPixelScan::Complete);
    EXPECT_TRUE(files.hotPixels.mapLoaded);
    // Entries are pixel indices x + 752 × y in ascending order, so the pixel in row 5 comes first.
    EXPECT_EQ(list(), (std::vector<std::uint32_t>{300 + 752 * 5, 5 + 752 * 100, 746 + 752 * 100, 10 + 752 * 200,
                                                  300 + 752 * 575}));
    // A labelled image (pixels 4 and 5 add up to 34) starts at row 15.
    raw()[4] = 17;
    // Both marker pixels lie in row 0, outside the scanned area, so they label the image without
    // appearing in the list.
    raw()[5] = 17;
    raw()[300 + 752 * 14] = 9000;
    raw()[300 + 752 * 15] = 9000;
    calculateHotPixelMap(ws(), files.hotPixels);
    EXPECT_EQ(list().front(), 300u + 752 * 15);
}

TEST_F(HotPixelTest, BinnedGeometryUsesItsWidth) {
    ws().image.readoutMode = ReadoutMode::Binned2x2;
    // setGeometry applies the binned readout, so indices must use its width of 376.
    setGeometry(ws());
    files.hotPixels.threshold = 6000;
    raw()[370 + 376 * 285] = 6000;  // last column and row examined
    // Column 371 lies past the last examined column, so only the first pixel is listed. In both
    // widths the last examined column is six from the right edge (746 of 752, 370 of 376).
    raw()[371 + 376 * 285] = 6000;
    calculateHotPixelMap(ws(), files.hotPixels);
    EXPECT_EQ(list(), (std::vector<std::uint32_t>{370 + 376 * 285}));
}

TEST_F(HotPixelTest, TooManyStopsAt99001WithoutSettingTheMap) {
    // Every pixel is at the maximum, so the scan fills the list until it stops at 99001 entries.
    // mapLoaded stays false and a single message is shown.
    std::fill(raw().begin(), raw().end(), 65535);
    files.hotPixels.mapLoaded = false;
    EXPECT_EQ(calculateHotPixelMap(ws(), files.hotPixels), HotPixelScan::TooMany);
    EXPECT_EQ(ws().images.hotPixelCount, 99001u);
    EXPECT_FALSE(files.hotPixels.mapLoaded);
    EXPECT_EQ(messages(), std::vector<std::string>{kTooManyHotPixels});
}

TEST_F(HotPixelTest, SaveWritesMagicCountAndEntries) {
    // The save removes a testdata.csv from the autosave folder, as checked below.
    writeFile(env.map("c:\\autosave\\testdata.csv"), "x");
    ws().images.hotPixelList[0] = 0x01020304;
    ws().images.hotPixelList[1] = 7;
    ws().images.hotPixelCount = 2;
    ASSERT_EQ(saveHotPixelMap(ws(), files.hotPixels), HotPixelSaveResult::Ok);
    // The file goes into the autosave folder, named after the map with .HPM, and holds the magic,
    // the count 2 and both entries little-endian.
    EXPECT_EQ(readFile(env.root() / "autosave" / "Zeduredov_IRE.HPM"), mapFile(2, {0x01020304, 7}));
    EXPECT_FALSE(std::filesystem::exists(env.map("c:\\autosave\\testdata.csv")));
    EXPECT_EQ(hotPixelMapText(ws(), files.hotPixels), "c:\\AUTOSAVE\\Zeduredov_IRE.HPM");

    // A missing directory makes the file creation fail.
    ws().settings.autosaveDirectory = (env.root() / "missing" / "dir").string();
    EXPECT_EQ(saveHotPixelMap(ws(), files.hotPixels), HotPixelSaveResult::CannotCreate);
    EXPECT_EQ(messages(), std::vector<std::string>{"Failed to create Hot Pixel Map file"});
}

TEST_F(HotPixelTest, LoadIsBoundedByTheListAndTheFile) {
    struct Case {
        std::uint32_t count;
        std::size_t entriesInFile;
        std::size_t loaded;
    } cases[] = {{0, 0, 0}, {3, 3, 3}, {1000, 3, 3}, {0xFFFFFFFF, 2, 2}, {2, 5, 2}, {200000, 100005, 100000}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> entries(c.entriesInFile);
        // Entry i is 3 × i, so the last loaded entry must equal 3 × (loaded − 1).
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<std::uint32_t>(i * 3);
        writeFile(file("m.hpm"), mapFile(c.count, entries));
        files.hotPixels.mapLoaded = false;
        env.messenger.boxes.clear();
        // Every map load, empty or capped, reports HotPixelMap, sets mapLoaded and shows the same
        // message.
        EXPECT_EQ(loadImageFile(ws(), files, file("m.hpm"), raw()).status, LoadStatus::HotPixelMap);
        EXPECT_EQ(ws().images.hotPixelCount, c.loaded) << c.count;
        EXPECT_TRUE(files.hotPixels.mapLoaded);
        EXPECT_EQ(messages(), std::vector<std::string>{"Hot Pixel Map Loaded"});
        if (c.loaded) {
            EXPECT_EQ(list().back(), (c.loaded - 1) * 3);
        }
    }
    std::string badMagic = mapFile(0, {});
    // With one magic byte changed the file is reported as not valid.
    badMagic[0] = 'X';
    writeFile(file("bad"), badMagic);
    EXPECT_EQ(loadImageFile(ws(), files, file("bad"), raw()).status, LoadStatus::NotValid);
}

TEST_F(HotPixelTest, ApplyRepairsInOrderAndSkipsEntriesOutsideTheImage) {
    raw()[10 + 752 * 10] = 60000;
    raw()[11 + 752 * 10] = 60000;
    raw()[12 + 752 * 10] = 2000;
    raw()[5] = 1;
    auto& im = ws().images;
    // Entry 3 is in the top row, 436159 and 752 × 579 + 1 are in the bottom row, and 0xFFFFFFFF is
    // beyond the frame. All four are skipped.
    const std::uint32_t entries[] = {10 + 752 * 10, 11 + 752 * 10, 3, 436159, 0xFFFFFFFF, 752 * 579 + 1};
    std::copy(std::begin(entries), std::end(entries), im.hotPixelList.begin());
    im.hotPixelCount = std::size(entries);
    files.hotPixels.mapLoaded = true;
    const Plane16 before = raw();
    EXPECT_EQ(applyHotPixelMap(ws(), files.hotPixels), HotPixelApplyResult::Applied);
    // A repaired pixel becomes the average of its four neighbours. Left 1000, right 60000, up 1000
    // and down 1000 give 63000 / 4 = 15750.
    EXPECT_EQ(raw()[10 + 752 * 10], (60000 + 1000 + 1000 + 1000) / 4);
    EXPECT_EQ(raw()[11 + 752 * 10], (15750 + 2000 + 1000 + 1000) / 4);  // sees the repaired left neighbour
    EXPECT_EQ(raw()[3], 1000);  // top row: skipped
    // Before the repair, the whole frame is copied to the undo buffer.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kFullPixels, im.undoBuffer.begin()));

    files.hotPixels.mapLoaded = false;
    // With no map loaded nothing is repaired, and a message says so.
    EXPECT_EQ(applyHotPixelMap(ws(), files.hotPixels), HotPixelApplyResult::NoMap);
    EXPECT_EQ(messages().back(), "Sorry, you haven't loaded a hot pixel map");
}

TEST_F(HotPixelTest, MapNameRules) {
    ws().settings.lastAutosaveNumber = 9;
    EXPECT_EQ(changeHotPixelMapName(ws(), files.hotPixels, "Zeduredov_IRE"), MapNameChange::Unchanged);
    for (const char* bad : {"a:b", "a\\b", "a/b", "a*", "a?"})
        EXPECT_EQ(changeHotPixelMapName(ws(), files.hotPixels, bad), MapNameChange::Refused) << bad;
    EXPECT_EQ(files.hotPixels.mapName, "Zeduredov_IRE");
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 9);
    // A change cuts the name to 40 characters and resets lastAutosaveNumber to 0. An empty name
    // falls back to Qcol_HPM.
    EXPECT_EQ(changeHotPixelMapName(ws(), files.hotPixels, std::string(50, 'n')), MapNameChange::Changed);
    EXPECT_EQ(files.hotPixels.mapName, std::string(40, 'n'));
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 0);
    EXPECT_EQ(changeHotPixelMapName(ws(), files.hotPixels, ""), MapNameChange::Changed);
    EXPECT_EQ(files.hotPixels.mapName, "Qcol_HPM");
}

}  // namespace
}  // namespace vesperin::testing

#include "files/hot_pixel_dialog_model.h"

namespace vesperin::testing {
namespace {

TEST_F(HotPixelTest, DialogRecountsOnEveryScrollAction) {
    raw()[100 + 752 * 100] = 30000;
    raw()[200 + 752 * 100] = 30050;
    HotPixelDialogModel m(ws(), files.hotPixels);
    // thumb sets the threshold directly. found() counts the pixels at or above it, here only the
    // 30050 pixel.
    m.thumb(30050);
    EXPECT_EQ(m.found(), 1u);
    // lineUp lowers the threshold by one. The pageUp below lowers it past 30000, so both pixels
    // then count.
    m.lineUp();
    EXPECT_EQ(m.threshold(), 30049);
    EXPECT_EQ(m.found(), 1u);
    m.pageUp();
    EXPECT_EQ(m.found(), 2u);
    // The top is 65535: lineDown and pageDown do not move beyond it.
    m.thumb(65535);
    m.lineDown();
    m.pageDown();
    EXPECT_EQ(m.threshold(), 65535);
    EXPECT_EQ(m.found(), 0u);
    m.thumb(5050);
    m.pageUp();  // only above 5,100
    EXPECT_EQ(m.threshold(), 5050);
    // The threshold has a floor of 5000. thumb(1) is raised to it, and lineUp cannot go below it.
    m.thumb(1);
    EXPECT_EQ(m.threshold(), 5000);
    m.lineUp();
    EXPECT_EQ(m.threshold(), 5000);
    EXPECT_EQ(m.found(), 2u);
    // The dialog shows the map's file path in the autosave folder.
    EXPECT_EQ(m.fileNameText(), "c:\\AUTOSAVE\\Zeduredov_IRE.HPM");
}

}  // namespace
}  // namespace vesperin::testing

/*
 * Checks the workspace image model and drive-path mapping against fixed numbers. A TestEnv
 * supplies a Workspace whose images hold fixed-size arrays, and the tests check those sizes and
 * that new arrays read as zero even when freed memory is reused. They also check the geometry
 * setGeometry derives from the readout mode, and the startup ramp that writeStartupImage copies
 * into the scratch and undo buffers. The RootPaths tests map drive-letter paths under a root
 * folder, matching existing names without regard to case and clamping .. at the root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/paths.h"
#include "workspace/workspace.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

TEST(ImageModel, ArraysHaveTheirFixedSizes) {
    testing::TestEnv env;
    const ImageArrays& a = env.ws().images;
    EXPECT_EQ(a.rawFrameBuffer.size(), 436164u);
    EXPECT_EQ(a.filterScratchBuffer.size(), 436164u);
    EXPECT_EQ(a.undoBuffer.size(), 436164u);
    EXPECT_EQ(a.displayBuffer.size(), 1308484u);
    EXPECT_EQ(a.colourDisplayBuffer.size(), 1308480u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(a.colourPlanes[p].size(), 436161u);
        EXPECT_EQ(a.colourUndoPlanes[p].size(), 436161u);
        EXPECT_EQ(a.colourFilterUndoPlanes[p].size(), 436161u);
        EXPECT_EQ(a.colourWorkPlanes[p].size(), 436161u);
        EXPECT_EQ(a.eightBitColourPlanes[p].size(), 436161u);
        EXPECT_EQ(a.guideFrameBuffers[p].size(), 145080u);
    }
    EXPECT_EQ(a.stretchLookupTable.size(), 65536u);
    EXPECT_EQ(a.hotPixelList.size(), 100000u);
    EXPECT_EQ(a.fileScratchArea.size(), 1744640u);
}

// The arrays are not written when they are made: their zeros come from
// calloc. Memory handed back by an earlier workspace must still read as zeros.
TEST(ImageModel, ArraysStartAtZeroAfterAnEarlierWorkspaceFilledItsOwn) {
    // The generic visitor is called once per array, including stretchPassTable and
    // medianWorkBuffer, which the size test does not pin, so it must accept every element type.
    auto eachArray = [](ImageArrays& a, auto&& visit) {
        visit(a.rawFrameBuffer), visit(a.filterScratchBuffer), visit(a.undoBuffer), visit(a.displayBuffer);
        visit(a.colourDisplayBuffer), visit(a.stretchLookupTable), visit(a.stretchPassTable), visit(a.hotPixelList);
        visit(a.fileScratchArea), visit(a.medianWorkBuffer);
        for (auto* set : {&a.colourPlanes, &a.colourUndoPlanes, &a.colourFilterUndoPlanes, &a.colourWorkPlanes,
                          &a.guideFrameBuffers})
            for (auto& plane : *set) visit(plane);
        for (auto& plane : a.eightBitColourPlanes) visit(plane);
    };
    // Each round's workspace is destroyed when ws leaves scope at the end of the iteration, after
    // every array was filled with 0x5a. Rounds 1 and 2 therefore start after dirty memory was
    // handed back.
    for (int round = 0; round < 3; ++round) {
        auto ws = std::make_unique<testing::TestEnv>();
        eachArray(ws->ws().images, [round](auto& array) {
            const bool allZero = std::all_of(array.begin(), array.end(), [](auto v) { return v == 0; });
            EXPECT_TRUE(allZero) << "round " << round << ", an array of " << array.size();
            std::fill(array.begin(), array.end(), 0x5a);
        });
        // Small arrays of the same type come from the heap the big ones went back to.
        Plane16 small(1000);
        EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](auto v) { return v == 0; }));
        // Dirtying the small plane as well means a later round may also reuse a freed non-zero
        // small block.
        std::fill(small.begin(), small.end(), 7);
    }
}

TEST(ImageModel, GeometrySwitchesBetweenTheTwoColumns) {
    testing::TestEnv env;
    Workspace& ws = env.ws();
    ws.image.readoutMode = ReadoutMode::Binned2x2;
    setGeometry(ws);
    const ImageGeometry& g = ws.geometry;
    // For Binned2x2, tenRows is 10×376, lastColumn 375, bytesPerRow 2×376 and lastRow 289.
    // arrayLength is 376×290 = 109040 plus 4, and sixteenthOfPixels is 109044/16 = 6815.25 cut to
    // 6815.
    EXPECT_EQ(std::tuple(g.width, g.tenRows, g.lastColumn, g.bytesPerRow, g.height, g.lastRow, g.arrayLength,
                         g.sixteenthOfPixels),
              std::tuple(376, 3760, 375, 752, 290, 289, 109044, 6815));
    EXPECT_EQ(std::tuple(g.widthReal, g.lastRowReal, g.heightReal), std::tuple(376.0, 289.0, 290.0));
    // g refers to ws.geometry, so each setGeometry call is seen through it. All three modes must
    // give the same 752 by 580 values: 752×580+4 = 436164, and 436164/16 cut to 27260.
    for (ReadoutMode m : {ReadoutMode::Binned2x1, ReadoutMode::HighResProgressive, ReadoutMode::HighResInterlaced}) {
        ws.image.readoutMode = m;
        setGeometry(ws);
        EXPECT_EQ(std::tuple(g.width, g.tenRows, g.lastColumn, g.bytesPerRow, g.height, g.lastRow, g.arrayLength,
                             g.sixteenthOfPixels),
                  std::tuple(752, 7520, 751, 1504, 580, 579, 436164, 27260));
        EXPECT_EQ(std::tuple(g.widthReal, g.lastRowReal, g.heightReal), std::tuple(752.0, 579.0, 580.0));
    }
}

TEST(ImageModel, StartupRampAndUndoCopy) {
    testing::TestEnv env;
    Workspace& ws = env.ws();
    ws.images.guideFrameBuffers[2][7] = 5;
    writeStartupImage(ws);
    const auto& raw = ws.images.rawFrameBuffer;
    // Row 0 reads 0 at both ends, the next row starts at 112, and the last pixel of row 579 holds
    // 64848.
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[751], 0);
    EXPECT_EQ(raw[752], 112);
    EXPECT_EQ(raw[579 * 752 + 751], 64848);
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, ws.images.filterScratchBuffer.begin()));
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, ws.images.undoBuffer.begin()));
    EXPECT_EQ(ws.images.guideFrameBuffers[0][289 * 500 + 499], 57800);
    EXPECT_EQ(ws.images.guideFrameBuffers[2][7], 0);
    // takeUndoCopy copies the raw frame into undoBuffer and clears colourUndoValid, which is set
    // true here so the clearing is visible.
    ws.image.colourUndoValid = true;
    ws.images.rawFrameBuffer[10] = 9;
    takeUndoCopy(ws);
    EXPECT_EQ(ws.images.undoBuffer[10], 9);
    EXPECT_FALSE(ws.image.colourUndoValid);
}

TEST(Paths, DrivePathsMapUnderTheRootWithoutRegardToCase) {
    testing::TempDir dir;
    RootPaths paths(dir.path());
    // autosave does not exist yet, so the mapped path keeps the spelling given. Once it exists,
    // differently cased names resolve to the spelling on disk, while a name not on disk, such as
    // new.FIT, keeps its own case.
    EXPECT_EQ(paths.map("c:\\autosave\\VESPRINC.ini"), dir.path() / "autosave" / "VESPRINC.ini");
    std::filesystem::create_directories(dir.path() / "autosave");
    testing::writeFile(dir.path() / "autosave" / "zavuzozud.bmp", "x");
    EXPECT_EQ(paths.map("c:\\Autosave\\Zavuzozud.bmp"), dir.path() / "autosave" / "zavuzozud.bmp");
    EXPECT_EQ(paths.map("C:\\AUTOSAVE"), dir.path() / "autosave");
    EXPECT_EQ(paths.map("c:/AutoSave/new.FIT"), dir.path() / "autosave" / "new.FIT");
    // A path without a drive letter comes back unchanged.
    EXPECT_EQ(paths.map("/home/user/pictures/m31.fit"), std::filesystem::path("/home/user/pictures/m31.fit"));
    EXPECT_TRUE(paths.driveExists('C'));
    EXPECT_FALSE(paths.driveExists('d'));
}

TEST(Paths, DotDotInADrivePathStopsAtTheRoot) {
    testing::TempDir dir;
    const std::filesystem::path root = dir.path() / "data";
    std::filesystem::create_directories(root / "autosave");
    RootPaths paths(root);
    struct Case { const char* drivePath; std::filesystem::path mapped; };
    // Each .. is dropped once it would go above the root. For example, in
    // c:\autosave\..\..\..\etc\..\y the path enters autosave and returns to root, two more .. stay
    // at root, and etc is entered and left, leaving root/y. A drive with no slash after the colon
    // also maps under the root.
    const Case cases[] = {
        {"C:\\..\\..\\..\\ESCAPED", root / "ESCAPED"},
        {"c:..\\x.fit", root / "x.fit"},
        {"c:\\autosave\\..\\..\\..\\etc\\..\\y", root / "y"},
        {"c:/autosave/./night/../m31.fit", root / "autosave" / "m31.fit"},
        {"c:\\..", root},
    };
    for (const Case& c : cases) EXPECT_EQ(paths.map(c.drivePath), c.mapped) << c.drivePath;
    // A folder the user picked is not a drive path and stays as it is.
    EXPECT_EQ(paths.map("/home/user/../pictures"), std::filesystem::path("/home/user/../pictures"));
}

}  // namespace
}  // namespace vesperin

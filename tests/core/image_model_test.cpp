#include <gtest/gtest.h>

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

TEST(ImageModel, GeometrySwitchesBetweenTheTwoColumns) {
    testing::TestEnv env;
    Workspace& ws = env.ws();
    ws.image.readoutMode = ReadoutMode::Binned2x2;
    setGeometry(ws);
    const ImageGeometry& g = ws.geometry;
    EXPECT_EQ(std::tuple(g.width, g.tenRows, g.lastColumn, g.bytesPerRow, g.height, g.lastRow, g.arrayLength,
                         g.sixteenthOfPixels),
              std::tuple(376, 3760, 375, 752, 290, 289, 109044, 6815));
    EXPECT_EQ(std::tuple(g.widthReal, g.lastRowReal, g.heightReal), std::tuple(376.0, 289.0, 290.0));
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
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[751], 0);
    EXPECT_EQ(raw[752], 112);
    EXPECT_EQ(raw[579 * 752 + 751], 64848);
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, ws.images.filterScratchBuffer.begin()));
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, ws.images.undoBuffer.begin()));
    EXPECT_EQ(ws.images.guideFrameBuffers[0][289 * 500 + 499], 57800);
    EXPECT_EQ(ws.images.guideFrameBuffers[2][7], 0);
    ws.image.colourUndoValid = true;
    ws.images.rawFrameBuffer[10] = 9;
    takeUndoCopy(ws);
    EXPECT_EQ(ws.images.undoBuffer[10], 9);
    EXPECT_FALSE(ws.image.colourUndoValid);
}

TEST(Paths, DrivePathsMapUnderTheRootWithoutRegardToCase) {
    testing::TempDir dir;
    RootPaths paths(dir.path());
    EXPECT_EQ(paths.map("c:\\autosave\\VESPRINC.ini"), dir.path() / "autosave" / "VESPRINC.ini");
    std::filesystem::create_directories(dir.path() / "autosave");
    testing::writeFile(dir.path() / "autosave" / "zavuzozud.bmp", "x");
    EXPECT_EQ(paths.map("c:\\Autosave\\Zavuzozud.bmp"), dir.path() / "autosave" / "zavuzozud.bmp");
    EXPECT_EQ(paths.map("C:\\AUTOSAVE"), dir.path() / "autosave");
    EXPECT_EQ(paths.map("c:/AutoSave/new.FIT"), dir.path() / "autosave" / "new.FIT");
    EXPECT_EQ(paths.map("/home/user/pictures/m31.fit"), std::filesystem::path("/home/user/pictures/m31.fit"));
    EXPECT_TRUE(paths.driveExists('C'));
    EXPECT_FALSE(paths.driveExists('d'));
}

}  // namespace
}  // namespace vesperin

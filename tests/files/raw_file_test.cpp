/*
 * Tests the raw image files, the file lengths loadImageFile uses to tell layouts apart, flat and
 * colour saves, behaviour on failed writes, and the save dispatcher. A raw file is an optional
 * 10-character header, then 752 × 580 pixels little-endian (872320 bytes). A colour file adds
 * three planes after that, either 16-bit at 872320 bytes each or 8-bit at 436160 bytes each.
 * Loading picks the layout from the length and reads the header or map magic. The shared fixture
 * supplies the workspace, the FilesState and the collected message boxes.
 */
#include "files/fits_file.h"
#include "files/image_save.h"
#include "files/raw_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

using RawFileTest = FilesTest;

TEST(RawLayout, LengthsDecideTheLayout) {
    // 872320 is the bare block, and 872330 adds the 10-byte header. Colour files are 10 + 872320 +
    // 3 × 436160 = 2180810 or 10 + 4 × 872320 = 3489290. FITS files use a 5760-byte header
    // instead. A length one byte off, or an empty file, matches no layout.
    const std::pair<std::uint64_t, FileLayout> table[] = {
        {872320, FileLayout::RawPlain},       {872330, FileLayout::RawHeader},
        {2180810, FileLayout::RawColour8},    {3489290, FileLayout::RawColour16},
        {878080, FileLayout::FitsMono},       {878400, FileLayout::FitsMonoBinned},
        {2186560, FileLayout::FitsColour8},   {3495040, FileLayout::FitsColour16},
        {872321, FileLayout::NotAnImage},     {0, FileLayout::NotAnImage},
    };
    for (auto [length, layout] : table) EXPECT_EQ(layoutForLength(length), layout) << length;
}

TEST_F(RawFileTest, SavedMonoFileIsHeaderAndLittleEndianBlock) {
    ws().images.rawFrameBuffer[0] = 0x1234;
    ws().images.rawFrameBuffer[kFullPixels - 1] = 0xBEEF;
    ws().image.binnedFrame = true;
    ASSERT_EQ(saveRawFile(ws(), file("~a")), RawSaveResult::Ok);
    std::string bytes = readFile(file("~a"));
    ASSERT_EQ(bytes.size(), 872330u);
    // The header is the frame kind padded to 10 characters. The first pixel follows, low byte
    // first.
    EXPECT_EQ(bytes.substr(0, 10), "BINNED    ");
    EXPECT_EQ(bytes.substr(10, 2), std::string("\x34\x12", 2));
    // The last pixel, index 436159, sits at 10 + 2 × 436159 = 872328.
    EXPECT_EQ(le16(bytes, 872328), 0xBEEF);

    ws().image.binnedFrame = false;
    ASSERT_EQ(saveRawFile(ws(), file("~a")), RawSaveResult::Ok);
    EXPECT_EQ(readFile(file("~a")).substr(0, 10), "NORMAL    ");
}

TEST_F(RawFileTest, ColourFileStoresPlanesRedGreenBlueAndRoundTrips) {
    auto& im = ws().images;
    fillPattern(im.rawFrameBuffer, 0);
    // Each plane gets a different seed, so a swapped plane would show up in the comparison.
    for (int p = 0; p < 3; ++p) fillPattern(im.colourPlanes[static_cast<std::size_t>(p)], static_cast<std::uint16_t>(p + 1));
    ws().image.colourImage = true;
    ASSERT_EQ(saveRawFile(ws(), file("~c")), RawSaveResult::Ok);
    std::string bytes = readFile(file("~c"));
    ASSERT_EQ(bytes.size(), 3489290u);
    // After the block: plane 1 (red), plane 3 (green), plane 2 (blue).
    EXPECT_EQ(le16(bytes, 10 + 872320 + 2 * 7), im.colourPlanes[kRed][7]);
    EXPECT_EQ(le16(bytes, 10 + 2 * 872320 + 2 * 7), im.colourPlanes[kGreen][7]);
    EXPECT_EQ(le16(bytes, 10 + 3 * 872320 + 2 * 7), im.colourPlanes[kBlue][7]);

    const Plane16 raw = im.rawFrameBuffer;
    const auto planes = im.colourPlanes;
    for (auto& plane : im.colourPlanes) std::fill(plane.begin(), plane.end(), 0);
    std::fill(im.rawFrameBuffer.begin(), im.rawFrameBuffer.end(), 0);
    // Colour is cleared before the load, so the file's length alone must set it back.
    ws().image.colourImage = false;
    LoadOutcome out = loadImageFile(ws(), files, file("~c"), im.rawFrameBuffer);
    EXPECT_EQ(out.status, LoadStatus::Image);
    EXPECT_EQ(out.layout, FileLayout::RawColour16);
    EXPECT_TRUE(ws().image.colourImage);
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + kFullPixels, im.rawFrameBuffer.begin()));
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_TRUE(std::equal(planes[p].begin(), planes[p].begin() + kFullPixels, im.colourPlanes[p].begin())) << p;
    // The image name is taken from the file name.
    EXPECT_EQ(ws().image.imageName, "~c");
}

TEST_F(RawFileTest, HeaderFirstByteAndImportDefaultSetBinnedMark) {
    std::string block(872320, '\0');
    struct Case {
        std::string header;
        bool importDefault;
        bool binned;
    } cases[] = {{"", false, false},         {"", true, true},
                 {"BINNED    ", false, true}, {"B?????????", false, true},
                 {"NORMAL    ", true, false}, {"FLATFL    ", true, false}};
    for (const Case& c : cases) {
        writeFile(file("~h"), c.header + block);
        ws().settings.binnedImportDefault = c.importDefault;
        // The flag starts opposite to the expectation, so the load must set it.
        ws().image.binnedFrame = !c.binned;
        EXPECT_EQ(loadImageFile(ws(), files, file("~h"), ws().images.rawFrameBuffer).status, LoadStatus::Image);
        EXPECT_EQ(ws().image.binnedFrame, c.binned) << c.header << c.importDefault;
    }
}

TEST_F(RawFileTest, LoadResetsTextFieldsHistoryColourAndReadoutMode) {
    auto& s = ws().settings;
    s.fitsObject = "M42";
    s.fitsObserver = s.fitsTelescope = s.fitsComment = s.fitsHistory = s.fitsOrigin = "x";
    s.fitsInstrument = "other";
    std::snprintf(ws().image.processingHistory.entries[0].data(), kHistoryEntryChars, "Median Filter");
    ws().image.readoutMode = ReadoutMode::Binned2x2;
    setGeometry(ws());
    ws().image.colourImage = true;
    // The header is ten zero bytes; its first byte is not B, so the frame is unbinned.
    writeFile(file("~m"), std::string(872330, '\0'));
    ASSERT_EQ(loadImageFile(ws(), files, file("~m"), ws().images.rawFrameBuffer).status, LoadStatus::Image);
    EXPECT_EQ(s.fitsObject + s.fitsObserver + s.fitsTelescope + s.fitsComment + s.fitsHistory + s.fitsOrigin, "");
    EXPECT_EQ(s.fitsInstrument, "Corvane Optics CCD");
    EXPECT_EQ(ws().image.processingHistory.used(), 0);
    EXPECT_FALSE(ws().image.colourImage);
    // Loading this mono file sets the readout to Binned2x1 and the width to 752, replacing the
    // Binned2x2 geometry set above.
    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::Binned2x1);
    EXPECT_EQ(ws().geometry.width, 752);
}

TEST_F(RawFileTest, EightBitColourPlanesLoadTimes128InTheirPlaces) {
    // A header, a zero block and three 8-bit planes give 10 + 872320 + 1308480 = 2180810, the
    // RawColour8 length.
    std::string bytes = "NORMAL    " + std::string(872320, '\0');
    bytes += std::string(436160, '\xff');  // plane 1, red
    bytes += std::string(436160, '\x02');  // plane 3, green
    bytes += std::string(436160, '\x01');  // plane 2, blue
    writeFile(file("~8"), bytes);
    ASSERT_EQ(loadImageFile(ws(), files, file("~8"), ws().images.rawFrameBuffer).layout, FileLayout::RawColour8);
    EXPECT_TRUE(ws().image.colourImage);
    // Each byte loads multiplied by 128: 0xFF gives 255 × 128 = 32640, 2 gives 256 and 1 gives
    // 128.
    EXPECT_EQ(ws().images.colourPlanes[kRed][100], 32640);
    EXPECT_EQ(ws().images.colourPlanes[kGreen][100], 256);
    EXPECT_EQ(ws().images.colourPlanes[kBlue][kFullPixels - 1], 128);
}

TEST_F(RawFileTest, OtherLengthsWithoutMapMagicAreNotValid) {
    for (std::size_t n : {std::size_t{872321}, std::size_t{0}, std::size_t{23}, std::size_t{100}}) {
        env.messenger.boxes.clear();
        // None of these lengths fits a layout, and R bytes do not form the map magic, so none of
        // them is taken as a map.
        writeFile(file("~x"), std::string(n, 'R'));
        EXPECT_EQ(loadImageFile(ws(), files, file("~x"), ws().images.rawFrameBuffer).status, LoadStatus::NotValid);
        EXPECT_EQ(messages(), std::vector<std::string>{"You didn't choose a valid KV File"});
    }
    // A missing file is also reported as NotValid.
    EXPECT_EQ(loadImageFile(ws(), files, file("missing"), ws().images.rawFrameBuffer).status, LoadStatus::NotValid);
}

// Loading a hot pixel map to repair a colour image must not strip its colour:
// the next save would otherwise drop the three planes.
TEST_F(RawFileTest, MapOrInvalidFileKeepsTheImageColour) {
    ws().image.colourImage = true;
    // The magic, a count of 1 and one little-endian entry 0x2710, which is 10000.
    std::string map = std::string("RARAVIVIROdeRivivAzu") + std::string("\x01\0\0\0", 4) + std::string("\x10\x27\0\0", 4);
    writeFile(file("night.HPM"), map);
    EXPECT_EQ(loadImageFile(ws(), files, file("night.HPM"), ws().images.rawFrameBuffer).status,
              LoadStatus::HotPixelMap);
    EXPECT_TRUE(ws().image.colourImage);
    writeFile(file("~x"), std::string(100, 'R'));
    EXPECT_EQ(loadImageFile(ws(), files, file("~x"), ws().images.rawFrameBuffer).status, LoadStatus::NotValid);
    EXPECT_TRUE(ws().image.colourImage);
    // The colour flag survived both loads, so the save still writes all three planes: 3489290
    // bytes.
    ASSERT_EQ(saveRawFile(ws(), file("~c")), RawSaveResult::Ok);
    EXPECT_EQ(std::filesystem::file_size(file("~c")), 3489290u);
}

TEST_F(RawFileTest, MergeWithColourImageTakesOnlyColourFiles) {
    // During a merge into a colour image, a mono raw file of 872330 bytes is refused and the image
    // stays colour.
    files.mergeActive = true;
    ws().image.colourImage = true;
    writeFile(file("~m"), std::string(872330, '\0'));
    EXPECT_EQ(loadImageFile(ws(), files, file("~m"), ws().images.filterScratchBuffer).status, LoadStatus::NotValid);
    EXPECT_TRUE(ws().image.colourImage);
}

// The loaders read a file's bytes held in memory with the same code as the
// file itself: every layout they tell apart must come out the same.
TEST_F(RawFileTest, BytesInMemoryLoadAsTheirFileDoes) {
    auto& im = ws().images;
    fillPattern(im.rawFrameBuffer, 7);
    for (std::size_t p = 0; p < 3; ++p) fillPattern(im.colourPlanes[p], static_cast<std::uint16_t>(p + 1));
    ws().image.colourImage = true;
    ws().settings.fitsObject = "M 42";
    ASSERT_EQ(saveRawFile(ws(), file("~colour")), RawSaveResult::Ok);
    ASSERT_EQ(writeFits(ws(), files.fits, file("colour.fit"), true), FitsWriteResult::Ok);
    // A map whose count promises nine entries; it holds one and part of another.
    writeFile(file("map.hpm"),
              std::string("RARAVIVIROdeRivivAzu") + std::string("\x09\0\0\0\x10\x27\0\0\x11\x27\0", 11));
    writeFile(file("~short"), std::string(100, 'R'));

    struct Loaded {
        LoadOutcome outcome;
        std::vector<std::uint16_t> pixels;
        std::vector<std::uint32_t> map;
        std::string object;
        std::vector<std::string> messages;
    };
    // Clears the pixels, the map and the messages, runs one load and captures everything it may
    // change, so the file run and the memory run start from the same state.
    auto load = [&](auto&& source) {
        for (std::size_t p = 0; p < 3; ++p) std::fill(im.colourPlanes[p].begin(), im.colourPlanes[p].end(), 0);
        std::fill(im.rawFrameBuffer.begin(), im.rawFrameBuffer.end(), 0);
        im.hotPixelCount = 0;
        env.messenger.boxes.clear();
        Loaded r;
        r.outcome = source();
        r.pixels.assign(im.rawFrameBuffer.begin(), im.rawFrameBuffer.end());
        for (std::size_t p = 0; p < 3; ++p)
            r.pixels.insert(r.pixels.end(), im.colourPlanes[p].begin(), im.colourPlanes[p].end());
        r.map.assign(im.hotPixelList.begin(), im.hotPixelList.begin() + static_cast<std::ptrdiff_t>(im.hotPixelCount));
        r.object = ws().settings.fitsObject;
        r.messages = messages();
        return r;
    };
    for (const char* name : {"~colour", "colour.fit", "map.hpm", "~short"}) {
        const Loaded fromFile = load([&] { return loadImageFile(ws(), files, file(name), im.rawFrameBuffer); });
        const std::string bytes = readFile(file(name));
        // The reader wraps the same bytes, and the file's path is passed alongside them.
        FileReader reader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        const Loaded fromMemory =
            load([&] { return loadImageFile(ws(), files, reader, file(name), im.rawFrameBuffer); });
        // Status, layout, every pixel of the block and the planes, the map, the object text and
        // the messages must all match.
        EXPECT_EQ(fromMemory.outcome.status, fromFile.outcome.status) << name;
        EXPECT_EQ(fromMemory.outcome.layout, fromFile.outcome.layout) << name;
        EXPECT_TRUE(fromMemory.pixels == fromFile.pixels) << name;
        EXPECT_EQ(fromMemory.map, fromFile.map) << name;
        EXPECT_EQ(fromMemory.object, fromFile.object) << name;
        EXPECT_EQ(fromMemory.messages, fromFile.messages) << name;
    }
    EXPECT_EQ(load([&] { return loadImageFile(ws(), files, file("map.hpm"), im.rawFrameBuffer); }).map,
              std::vector<std::uint32_t>{10000});
}

TEST_F(RawFileTest, FlatFileAveragesMonoPairsAcrossRowEnds) {
    auto& raw = ws().images.rawFrameBuffer;
    // Alternating 0 and 100 means any two neighbours average 50, including the pair that spans a
    // row end at indices 751 and 752.
    for (std::size_t i = 0; i < kFrameElements; ++i) raw[i] = (i % 2) ? 100 : 0;
    ASSERT_EQ(saveFlatFile(ws(), file("~f"), false), FlatSaveResult::Ok);
    std::string bytes = readFile(file("~f"));
    ASSERT_EQ(bytes.size(), 872330u);
    // A flat file carries the FLATFL header and has the length of a mono raw file.
    EXPECT_EQ(bytes.substr(0, 10), "FLATFL    ");
    for (std::size_t i : {std::size_t{0}, std::size_t{751}, std::size_t{752}, std::size_t{436158}})
        EXPECT_EQ(le16(bytes, 10 + 2 * i), 50) << i;

    // A uniform frame keeps its level: 1234 everywhere stays 1234, checked at every 997th pixel.
    std::fill(raw.begin(), raw.end(), 1234);
    ASSERT_EQ(saveFlatFile(ws(), file("~f"), false), FlatSaveResult::Ok);
    bytes = readFile(file("~f"));
    for (std::size_t i = 0; i < kFullPixels; i += 997) ASSERT_EQ(le16(bytes, 10 + 2 * i), 1234) << i;

    // A colour image's flat is the image unchanged, without planes.
    for (std::size_t i = 0; i < kFullPixels; ++i) raw[i] = static_cast<std::uint16_t>(i);
    // With the colour argument true the pixels are written unchanged: pixel 40001 stores 40001.
    ASSERT_EQ(saveFlatFile(ws(), file("~f"), true), FlatSaveResult::Ok);
    bytes = readFile(file("~f"));
    EXPECT_EQ(bytes.size(), 872330u);
    EXPECT_EQ(le16(bytes, 10 + 2 * 40001), 40001);
}

TEST_F(RawFileTest, FailedSaveLeavesTheOldFileAndNoPartialFile) {
    std::filesystem::create_directories(file("out"));
    writeFile(file("out/~old"), "previous contents");
    ws().image.colourImage = true;
    struct Case {
        rlim_t limit;
        RawSaveResult result;
        const char* message;
    } cases[] = {{1000, RawSaveResult::PixelsShort, "Unable to create/overwrite KV File"},
                 {2000000, RawSaveResult::PlanesShort, "Unable to create/overwrite KV File"}};
    for (const Case& c : cases) {
        env.messenger.boxes.clear();
        {
            // While the limit lives, writes past it fail. 1000 bytes cuts the pixel block short.
            // 2000000 lets the 872330-byte mono part through but not the planes.
            FileSizeLimit limit(c.limit);
            EXPECT_EQ(saveRawFile(ws(), file("out/~old")), c.result);
            // Only the smaller limit is below a flat file's 872330 bytes, so only then must the
            // flat save fail as well.
            if (c.limit < 872330) {
                EXPECT_EQ(saveFlatFile(ws(), file("out/~old"), false), FlatSaveResult::Failed);
            }
        }
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // The old file keeps its contents, and the folder holds that single entry, so no partial
        // file is left beside it.
        EXPECT_TRUE(readFile(file("out/~old")) == "previous contents");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("out")), {}), 1);
    }
    // A missing folder fails when the file is created, which gives a different message.
    EXPECT_EQ(saveRawFile(ws(), file("no/such/folder/~new")), RawSaveResult::CannotCreate);
    EXPECT_EQ(messages().back(), "Failed to Save KV File");
}

TEST_F(RawFileTest, SaveDispatchRemembersKindAndNamesTheImage) {
    // The image name is the file name in lower case: ~Night1 becomes ~night1.
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Raw, file("~Night1")), SaveOutcome::Ok);
    EXPECT_EQ(ws().image.imageName, "~night1");
    EXPECT_EQ(files.rememberedKind, RememberedFileKind::Raw);
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Flat, file("flat")), SaveOutcome::Ok);
    // Flat saves remember All, and FITS saves remember Fits.
    EXPECT_EQ(files.rememberedKind, RememberedFileKind::All);
    ASSERT_EQ(saveImageFile(ws(), files, SaveMode::Fits, file("a.FIT")), SaveOutcome::Ok);
    EXPECT_EQ(files.rememberedKind, RememberedFileKind::Fits);
    // With Fits remembered, the raw save dialog's filter index is 2.
    EXPECT_EQ(saveDialogSpec(SaveMode::Raw, files).filterIndex, 2);
    // A TIFF save into a missing folder fails and shows the disk space message.
    EXPECT_EQ(saveImageFile(ws(), files, SaveMode::Tiff, file("no/such/dir/a.TIF")), SaveOutcome::Failed);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to create file, check disk space"});
}

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
    // Each pattern group of the filter string becomes one Qt name filter entry.
    EXPECT_EQ(qtNameFilters(kRawOpenFilter),
              (std::vector<std::string>{"Corvane Optics (~*.) (~*.*)", "FITS files (*.FIT *.fit)", "All Files (*.*)"}));
    EXPECT_EQ(qtNameFilters(kTiffSaveFilter), (std::vector<std::string>{"Tiff file (*.TIF *.tif)", "All Files (*.*)"}));
    // The extension is added only when the path has none: b.fits keeps its own.
    EXPECT_EQ(withDefaultExtension("/a/b", "FIT"), "/a/b.FIT");
    EXPECT_EQ(withDefaultExtension("/a/b.fits", "FIT"), "/a/b.fits");
}

}  // namespace
}  // namespace vesperin::testing

/*
 * Tests the contrast stretches of the grey frame: each curve's output at its edge values and its
 * history line, the calls that do nothing, the label band left alone, and progress with
 * cancelling. It also covers the table kernel against its plain rule and one-level undo with its
 * history handling. The kernel maps a pixel v to twice entry v/2 of a 32,768-entry half table. Its
 * outputs are therefore even and each pair of neighbouring values shares one result, which is why
 * 65,535 and odd inputs come out one lower in the cases below.
 */
#include "processing/contrast_stretch.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "processing/contrast_stretch_kernel.h"
#include "processing/history.h"
#include "processing/undo.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {

// Records the title, each step's done count and the number of end calls. It asks to cancel once
// more than cancelAt steps have been reported, and -1 never cancels. Every step must report a
// total of 256.
struct RecordingProgress : Progress {
    void begin(const std::string& t) override { title = t; }
    void step(int done, int total) override {
        steps.push_back(done);
        EXPECT_EQ(total, 256);
    }
    void end() override { ++ended; }
    bool cancelRequested() override { return cancelAt >= 0 && static_cast<int>(steps.size()) > cancelAt; }
    std::string title;
    std::vector<int> steps;
    int ended = 0;
    int cancelAt = -1;
};

using Stretch = std::function<StretchOutcome(Workspace&, Progress&)>;

// One curve under test: a name for messages, the call, raw values paired with their expected
// outputs, and the history line the call must add.
struct Case {
    const char* name;
    Stretch run;
    std::vector<std::pair<int, int>> rawToOut;
    const char* history;
};

}  // namespace

class ContrastStretchTest : public ProcessingTest {
protected:
    NoProgress none;
    // Writes each raw value into a pixel below the label band and returns what the stretch made of it.
    void expectMaps(const Case& c) {
        for (std::size_t k = 0; k < c.rawToOut.size(); ++k)
            px(static_cast<int>(k), 100) = static_cast<std::uint16_t>(c.rawToOut[k].first);
        // Pixels go in row 100 at x equal to their index. The call must report Applied before the
        // outputs and the first history line are checked.
        ASSERT_EQ(c.run(ws, none), StretchOutcome::Applied) << c.name;
        for (std::size_t k = 0; k < c.rawToOut.size(); ++k)
            EXPECT_EQ(px(static_cast<int>(k), 100), c.rawToOut[k].second) << c.name << " raw " << c.rawToOut[k].first;
        EXPECT_EQ(ws.image.processingHistory.line(0), c.history) << c.name;
    }
};

TEST_F(ContrastStretchTest, CurvesMapTheirEdgeValues) {
    // For normal 10/20, 10 x 256 = 2,560 and below go to 0, and 20 x 256 = 5,120 and above go to
    // 65,534. Invert maps 1 to 65,534 just like 0, since both read entry 0.
    const std::vector<Case> cases = {
        {"normal 0/255",
         [](Workspace& w, Progress& p) { return normalStretch(w, 0, 255, p); },
         {{0, 0}, {1001, 1000}, {65279, 65278}, {65280, 65534}, {65535, 65534}},
         "Normal Stretch : max 255 ,min 0"},
        {"normal 0/300",
         [](Workspace& w, Progress& p) { return normalStretch(w, 0, 300, p); },
         {{65535, 55702}, {0, 0}},
         "Normal Stretch : max 300 ,min 0"},
        {"normal 10/20",
         [](Workspace& w, Progress& p) { return normalStretch(w, 10, 20, p); },
         {{2559, 0}, {2560, 0}, {5119, 65228}, {5120, 65534}},
         "Normal Stretch : max 20 ,min 10"},
        {"invert", invertImage, {{0, 65534}, {65535, 0}, {1, 65534}}, "Invert Image to Negative"},
        {"log", logStretch, {{0, 0}, {1, 0}, {65535, 65522}}, "Log Stretch"},
        {"antilog", antiLogStretch, {{0, 0}, {65523, 65520}, {65524, 65534}, {65535, 65534}}, "Anti-Log Stretch"},
        {"sine", sineStretch, {{0, 0}, {32768, 32766}, {65535, 65530}}, "Sine Stretch"},
        {"power 2",
         [](Workspace& w, Progress& p) { return powerStretch(w, 2.0, p); },
         {{65535, 65532}, {32768, 16384}, {2, 0}},
         "Power Stretch : 2.0"},
        {"non-linear 1",
         [](Workspace& w, Progress& p) { return nonLinearStretch(w, 1, p); },
         {{12345, 12344}, {65535, 65534}},
         "Non-Linear Stretch : power 1"},
        {"non-linear 25",
         [](Workspace& w, Progress& p) { return nonLinearStretch(w, 25, p); },
         {{0, 0}, {65535, 65534}, {2, 48}},
         "Non-Linear Stretch : power 25"},
    };
    for (const Case& c : cases) {
        resetHistory(ws);
        expectMaps(c);
    }
}

// The minimum is the display black level less 2: level 40 gives min 38, so 38 x 256 = 9,728 and
// below go to 0 while 9,730 gives 2. At level 2 the minimum would be 0, so nothing is done and the
// pixels, undo buffer and history stay unchanged.
TEST_F(ContrastStretchTest, RemoveBackgroundUsesTheDisplayBlackLevel) {
    ws.display.displayBlackLevel = 40;
    expectMaps({"background 40",
                removeBackground,
                {{9727, 0}, {9728, 0}, {9730, 2}, {65535, 65534}},
                "Background Removed : min 38"});
    resetHistory(ws);
    ws.display.displayBlackLevel = 2;
    fill(5000);
    const Plane16 undo = ws.images.undoBuffer;
    EXPECT_EQ(removeBackground(ws, none), StretchOutcome::NothingDone);
    EXPECT_EQ(px(10, 10), 5000);
    EXPECT_EQ(ws.images.undoBuffer, undo);
    EXPECT_EQ(ws.image.processingHistory.used(), 0);
}

// Power 1, and a normal stretch whose black equals its white, are both turned down before the undo
// buffer is touched.
TEST_F(ContrastStretchTest, PowerOneAndNormalWithBlackAboveWhiteDoNothing) {
    randomImage(1);
    const Plane16 before = snapshot();
    const Plane16 undo = ws.images.undoBuffer;
    EXPECT_EQ(powerStretch(ws, 1.0, none), StretchOutcome::NothingDone);
    EXPECT_EQ(normalStretch(ws, 20, 20, none), StretchOutcome::NothingDone);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ws.images.undoBuffer, undo);
    EXPECT_EQ(ws.image.processingHistory.used(), 0);
}

// Random pixels with the label marked: every stretch must change the image yet leave the band
// exactly as it was. Black level 60 gives background removal something to remove.
TEST_F(ContrastStretchTest, EveryStretchKeepsTheLabelBand) {
    const std::vector<Stretch> all = {[](Workspace& w, Progress& p) { return normalStretch(w, 3, 200, p); },
                                      [](Workspace& w, Progress& p) { return powerStretch(w, 0.5, p); },
                                      sineStretch,
                                      removeBackground,
                                      [](Workspace& w, Progress& p) { return nonLinearStretch(w, 25, p); },
                                      logStretch,
                                      antiLogStretch,
                                      invertImage};
    ws.display.displayBlackLevel = 60;
    for (const Stretch& s : all) {
        randomImage(7);
        markLabel();
        const Plane16 before = snapshot();
        ASSERT_EQ(s(ws, none), StretchOutcome::Applied);
        EXPECT_TRUE(bandEquals(before));
        EXPECT_NE(snapshot(), before);
    }
}

// With no label the top rows are stretched like any other. 1,001 shares entry 500 with 1,000,
// hence 65,534 - 1,000.
TEST_F(ContrastStretchTest, WithoutLabelTheTopRowsAreStretchedToo) {
    fill(1001);
    invertImage(ws, none);
    EXPECT_EQ(px(0, 0), 65534 - 1000);
    EXPECT_EQ(px(751, 579), 65534 - 1000);
}

// Twenty step reports from 0 to 304 out of 256, a single end call, and an undo buffer holding the
// image from before the pass.
TEST_F(ContrastStretchTest, PassReportsTwentyBlocksAndCanBeCancelled) {
    RecordingProgress progress;
    randomImage(3);
    const Plane16 before = snapshot();
    invertImage(ws, progress);
    EXPECT_EQ(progress.title, "CONTRAST STRETCH");
    ASSERT_EQ(progress.steps.size(), 20u);
    EXPECT_EQ(progress.steps.front(), 0);
    EXPECT_EQ(progress.steps.back(), 304);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));

    // Cancelling after the sixth step report restores the pixels, leaves the undo buffer equal to
    // the image from before the stretch, and adds no history.
    RecordingProgress cancelling;
    cancelling.cancelAt = 5;
    const Plane16 inverted = snapshot();
    resetHistory(ws);
    EXPECT_EQ(sineStretch(ws, cancelling), StretchOutcome::Cancelled);
    EXPECT_EQ(snapshot(), inverted);
    EXPECT_TRUE(std::equal(inverted.begin(), inverted.end(), ws.images.undoBuffer.begin()));
    EXPECT_EQ(ws.image.processingHistory.used(), 0);
}

// The pass's loops against the plain rule: any table (entries above 32,767
// wrap when doubled), random pixels with the extreme values, any length.
TEST(StretchKernel, MatchesThePlainRuleAndCopiesTheUndo) {
    // A random half table with its ends forced to 0 and 65,535. Doubled entries above 32,767 wrap,
    // so 65,535 becomes 65,534.
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> any(0, 65535);
    Plane16 half(32768), final(65536);
    for (auto& e : half) e = static_cast<std::uint16_t>(any(gen));
    half[0] = 0;
    half[32767] = 65535;
    expandStretchTable(half.data(), final.data());
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(final[static_cast<std::size_t>(v)],
                  static_cast<std::uint16_t>(2 * half[static_cast<std::size_t>(v / 2)]))
            << v;
    // Lengths include zero and a short odd run. Three extra elements past n must stay untouched in
    // both buffers, the undo guard being pre-set to 1.
    for (std::size_t n : {std::size_t{0}, std::size_t{7}, std::size_t{21432}, std::size_t{436160}}) {
        Plane16 pixels(n + 3), undo(n + 3, 1);
        for (auto& p : pixels) p = static_cast<std::uint16_t>(any(gen));
        // Every 97th pixel alternates between 0 and 65,535, so the extremes are always present.
        for (std::size_t i = 0; i < n; i += 97) pixels[i] = i % 2 ? 65535 : 0;
        const Plane16 original = pixels;
        stretchPixels(pixels.data(), undo.data(), n, final.data());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(pixels[i], static_cast<std::uint16_t>(2 * half[original[i] / 2])) << n << " at " << i;
            ASSERT_EQ(undo[i], original[i]) << n << " at " << i;
        }
        for (std::size_t i = n; i < n + 3; ++i) ASSERT_EQ(pixels[i], original[i]) << "past the end " << n;
        EXPECT_EQ(undo[n], 1);
    }
}

// Undo keeps a single level: a second undo restores the same image yet still drops one history
// line.
TEST_F(ContrastStretchTest, UndoRestoresOneLevelAndDropsHistoryLines) {
    fill(3000);
    sineStretch(ws, none);
    const Plane16 afterSine = snapshot();
    logStretch(ws, none);
    undoLastFilter(ws);
    EXPECT_EQ(snapshot(), afterSine);
    EXPECT_EQ(ws.image.processingHistory.used(), 1);
    EXPECT_EQ(ws.image.processingHistory.line(0), "Sine Stretch");
    undoLastFilter(ws);  // one level only: the same image again, and the line before goes
    EXPECT_EQ(snapshot(), afterSine);
    EXPECT_EQ(ws.image.processingHistory.used(), 0);
}

TEST_F(ContrastStretchTest, AFullHistoryStillStretchesAndUndoKeepsAllLines) {
    for (int i = 0; i < 15; ++i) appendHistory(ws, "step");
    fill(1001);
    invertImage(ws, none);
    EXPECT_EQ(px(3, 300), 64534);
    EXPECT_EQ(ws.image.processingHistory.line(14), "step");
    undoLastFilter(ws);
    EXPECT_EQ(px(3, 300), 1001);
    EXPECT_EQ(ws.image.processingHistory.used(), 15);
}

// Colour planes come back from their undo copies only while the valid flag is set. Restoring
// clears the flag, so a second undo leaves the planes alone.
TEST_F(ContrastStretchTest, UndoBringsBackColourPlanesOnlyWhenValid) {
    ws.images.colourPlanes[0][5] = 9;
    ws.images.colourUndoPlanes[0][5] = 4;
    ws.image.colourUndoValid = true;
    undoLastFilter(ws);
    EXPECT_EQ(ws.images.colourPlanes[0][5], 4);
    EXPECT_FALSE(ws.image.colourUndoValid);
    ws.images.colourPlanes[0][5] = 9;
    undoLastFilter(ws);
    EXPECT_EQ(ws.images.colourPlanes[0][5], 9);
}

}  // namespace vesperin::testing

/*
 * Checks that showMessage shows one box per call through the messenger, with the catalogue text
 * for the number and a fixed caption, and returns the messenger's answer. Numbers without a text,
 * including 0, negatives and large values, give an empty box. Number 50 shows the caller's text
 * cut to 498 characters, and other numbers ignore that text.
 */
#include <gtest/gtest.h>

#include "core/messages.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

TEST(Messages, CatalogueTextsAndEmptyNumbers) {
    struct Case { int number; const char* text; };
    const Case cases[] = {
        {1, "Sorry, Values only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
            "geometry."},
        {8, "Failed to create temp bitmap"},
        {15, "Unable to load FITS file, File was not saved by this program"},
        {19, "Unable to create/overwrite KV File"},
        {20, "Unable to load INI file, please delete and try again"},
        {28, "Unable to save INI file, please check disk space"},
        {52, "Sorry! AutoSave Directory is invalid"},
        {61, "Darkframe is not binned, image is binned"},
        {0, ""}, {33, ""}, {36, ""}, {41, ""}, {49, ""}, {60, ""}, {62, ""}, {63, ""}, {-1, ""}, {32767, ""},
    };
    for (const Case& c : cases) {
        // A fresh messenger per case means boxes[0] is always this number's box.
        testing::RecordingMessenger m;
        EXPECT_EQ(showMessage(m, c.number), 0);
        ASSERT_EQ(m.boxes.size(), 1u);
        EXPECT_EQ(m.boxes[0].text, c.text) << c.number;
        EXPECT_EQ(m.boxes[0].caption, "ZAVUZOZUD");
    }
}

TEST(Messages, CallerTextIsCutAt498Characters) {
    std::string text(600, 'a');
    // The letters cycle from a to z so the cut point is visible: character 498 is 'e', since 498
    // mod 26 is 4, and it must be absent.
    for (int i = 0; i < 600; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
    testing::RecordingMessenger m;
    showMessage(m, 50, text);
    // Number 50 with no caller text shows an empty box.
    showMessage(m, 50);
    showMessage(m, 50, "Error 5 trying to send command to USB \n");
    EXPECT_EQ(m.boxes[0].text, text.substr(0, 498));
    EXPECT_EQ(m.boxes[1].text, "");
    EXPECT_EQ(m.boxes[2].text, "Error 5 trying to send command to USB \n");
    // Another number ignores the caller's text.
    EXPECT_EQ(messageText(8, "x"), "Failed to create temp bitmap");
}

TEST(Messages, CancelledBoxReturnsTwo) {
    testing::RecordingMessenger m;
    m.answer = 2;
    EXPECT_EQ(showMessage(m, 8), 2);
}

}  // namespace
}  // namespace vesperin

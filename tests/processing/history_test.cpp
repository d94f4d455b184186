/*
 * Checks ProcessingHistory through its free functions. Appending keeps lines in order up to 15 and
 * cuts long ones. dropLastHistory removes the newest line unless the history is empty or full.
 * processingHistoryText ends each line with a space and a newline.
 */
#include <gtest/gtest.h>

#include "processing/history.h"
#include "processing_fixture.h"

namespace vesperin::testing {

TEST(History, AppendFillsInOrderAndDropsWhenFull) {
    ProcessingHistory h;
    for (int i = 0; i < 16; ++i) appendHistory(h, "line " + std::to_string(i));
    EXPECT_EQ(h.used(), 15);
    EXPECT_EQ(h.line(0), "line 0");
    EXPECT_EQ(h.line(14), "line 14");
}

TEST(History, LongLinesAreCutTo39Characters) {
    ProcessingHistory h;
    appendHistory(h, std::string(60, 'x'));
    EXPECT_EQ(h.line(0), std::string(39, 'x'));
}

TEST(History, DropLastLeavesAFullOrEmptyHistoryAlone) {
    ProcessingHistory h;
    dropLastHistory(h);
    EXPECT_EQ(h.used(), 0);
    appendHistory(h, "a");
    appendHistory(h, "b");
    dropLastHistory(h);
    EXPECT_EQ(h.used(), 1);
    EXPECT_EQ(h.line(0), "a");
    // One line plus fourteen more makes the history full.
    for (int i = 0; i < 14; ++i) appendHistory(h, "c");
    dropLastHistory(h);
    EXPECT_EQ(h.used(), 15);
    resetHistory(h);
    EXPECT_EQ(h.used(), 0);
}

TEST(History, TextOfTheHistoryBox) {
    ProcessingHistory h;
    EXPECT_EQ(processingHistoryText(h), " \n");  // a fresh image: one blank line
    appendHistory(h, "Sine Stretch");
    appendHistory(h, "Log Stretch");
    EXPECT_EQ(processingHistoryText(h), "Sine Stretch \nLog Stretch \n");
    // A one-character line ends the list.
    ProcessingHistory g;
    appendHistory(g, "A");
    appendHistory(g, "B");
    appendHistory(g, "Gaussian Filter");
    EXPECT_EQ(processingHistoryText(g), "A \n");
}

}  // namespace vesperin::testing

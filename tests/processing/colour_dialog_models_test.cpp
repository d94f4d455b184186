/*
 * Tests the scroll-bar models behind the colour balance and chromatism dialogs. Each scroll
 * action, a line step, a page step or a thumb position, moves a stored value, keeps it within its
 * range and is read back as a thumb. BalanceDialogModel holds a start, a minimum and a maximum per
 * channel, plus a saturation; ChromaticModel holds four shifts.
 */
#include "processing/colour_dialog_models.h"

#include <gtest/gtest.h>

namespace vesperin::testing {

namespace {
constexpr ScrollAction kLineLeft{ScrollKind::LineLeft}, kLineRight{ScrollKind::LineRight},
    kPageLeft{ScrollKind::PageLeft}, kPageRight{ScrollKind::PageRight};
// A thumb action carries the position dragged to; the step actions carry none.
ScrollAction thumb(int v) { return {ScrollKind::Thumb, v}; }
constexpr auto kRed = BalanceChannel::Red, kGreen = BalanceChannel::Green, kBlue = BalanceChannel::Blue;
}  // namespace

TEST(BalanceDialogModel, StartsFromTheDefaultsAndTheRecordsSaturation) {
    BalanceDialogModel m(4);
    EXPECT_TRUE(m.parameters().isDefault());
    EXPECT_EQ(m.saturation(), 4);
    EXPECT_EQ(m.minimumThumb(kGreen), 1);  // 0 shown at the bar's lower end
    EXPECT_EQ(m.maximumThumb(kGreen), 255);
    // A saturation of 0 given at construction is raised to 1.
    EXPECT_EQ(BalanceDialogModel(0).saturation(), 1);
}

TEST(BalanceDialogModel, StartStepsWithinItsRange) {
    BalanceDialogModel m(3);
    // From 0 a page left stops at -10, the start's lower end; a thumb at 95 followed by a page
    // right stops at 100, its upper end.
    m.scrollStart(kRed, kPageLeft);
    EXPECT_EQ(m.channel(kRed).start, -10);
    m.scrollStart(kRed, kLineLeft);
    EXPECT_EQ(m.channel(kRed).start, -10);
    m.scrollStart(kRed, thumb(95));
    m.scrollStart(kRed, kPageRight);
    EXPECT_EQ(m.channel(kRed).start, 100);
    m.scrollStart(kRed, kLineRight);
    EXPECT_EQ(m.startThumb(kRed), 100);
    EXPECT_EQ(m.channel(kGreen).start, 0);  // each channel has its own
    EXPECT_EQ(m.channel(kBlue).start, 0);
}

// The minimum always stays at least one below the maximum. With the maximum at 20, steps right
// leave the minimum at 19, and steps left leave the maximum at 20. A page moves 10, as the drop
// from 19 to 9 shows.
TEST(BalanceDialogModel, MinimumAndMaximumNeverCross) {
    BalanceDialogModel m(3);
    m.scrollMaximum(kBlue, thumb(20));
    m.scrollMinimum(kBlue, thumb(200));  // a thumb past the maximum stops below it
    EXPECT_EQ(m.channel(kBlue).minimum, 19);
    m.scrollMinimum(kBlue, kLineRight);
    m.scrollMinimum(kBlue, kPageRight);
    EXPECT_EQ(m.channel(kBlue).minimum, 19);
    m.scrollMaximum(kBlue, kLineLeft);
    m.scrollMaximum(kBlue, kPageLeft);
    m.scrollMaximum(kBlue, thumb(1));
    EXPECT_EQ(m.channel(kBlue).maximum, 20);
    m.scrollMinimum(kBlue, kPageLeft);
    m.scrollMaximum(kBlue, kPageLeft);  // 10 below 20 now free: the page goes
    EXPECT_EQ(m.channel(kBlue).minimum, 9);
    EXPECT_EQ(m.channel(kBlue).maximum, 10);
    m.scrollMaximum(kBlue, kPageLeft);  // a page that would cross stops next to the minimum
    EXPECT_EQ(m.channel(kBlue).maximum, 10);
    m.scrollMinimum(kBlue, kPageRight);
    EXPECT_EQ(m.channel(kBlue).minimum, 9);
}

TEST(BalanceDialogModel, StepsReachBeyondTheBarsAndTheThumbsStayOnThem) {
    BalanceDialogModel m(3);
    // Three pages left from 0 reach -10 and stop there, and eight pages right from 255 stop at
    // 300, while the thumbs rest at 1 and 255.
    for (int i = 0; i < 3; ++i) m.scrollMinimum(kRed, kPageLeft);
    EXPECT_EQ(m.channel(kRed).minimum, -10);
    EXPECT_EQ(m.minimumThumb(kRed), 1);
    m.scrollMinimum(kRed, kLineLeft);
    EXPECT_EQ(m.channel(kRed).minimum, -10);
    for (int i = 0; i < 8; ++i) m.scrollMaximum(kRed, kPageRight);
    EXPECT_EQ(m.channel(kRed).maximum, 300);
    EXPECT_EQ(m.maximumThumb(kRed), 255);
    m.scrollMaximum(kRed, kLineRight);
    EXPECT_EQ(m.channel(kRed).maximum, 300);
    m.scrollMaximum(kRed, thumb(254));  // a thumb drag lands on the bar again
    EXPECT_EQ(m.channel(kRed).maximum, 254);
    m.scrollMinimum(kRed, thumb(-5));  // a thumb cannot leave its bar
    EXPECT_EQ(m.channel(kRed).minimum, 1);
    // The bins, 0 and 127, are the values 1 and 254 halved and rounded down.
    EXPECT_EQ(m.minimumBin(kRed), 0);
    EXPECT_EQ(m.maximumBin(kRed), 127);
    EXPECT_EQ((m.parameters().red), (ChannelBalance{1, 254, 0}));
}

TEST(BalanceDialogModel, SaturationStepsByOne) {
    BalanceDialogModel m(8);
    // Page and line steps both move the saturation by one: 8 goes to 9 and stays there, and three
    // pages left give 6.
    m.scrollSaturation(kPageRight);
    m.scrollSaturation(kLineRight);
    EXPECT_EQ(m.saturation(), 9);
    for (int i = 0; i < 3; ++i) m.scrollSaturation(kPageLeft);
    EXPECT_EQ(m.saturation(), 6);
    m.scrollSaturation(thumb(0));
    EXPECT_EQ(m.saturationThumb(), 1);
    m.scrollSaturation(kLineLeft);
    EXPECT_EQ(m.saturation(), 1);
}

TEST(ChromaticModel, RightAndUpAddOneWithinThree) {
    ChromaticModel m;
    // Five steps right stop at 3; every shift here stays within -3 to 3.
    for (int i = 0; i < 5; ++i) m.scroll(ChromaticBar::RedHorizontal, kLineRight);
    EXPECT_EQ(m.shifts().redHorizontal, 3);
    m.scroll(ChromaticBar::BlueHorizontal, kLineLeft);
    m.scroll(ChromaticBar::BlueHorizontal, kPageLeft);
    EXPECT_EQ(m.shifts().blueHorizontal, -2);
    // On a vertical bar the up arrow is the step towards the bar's top.
    m.scroll(ChromaticBar::RedVertical, kLineLeft);
    EXPECT_EQ(m.shifts().redVertical, 1);
    // The vertical thumb shows the negated value: a value of 1 sits at -1, and a thumb at -2
    // stores 2.
    EXPECT_EQ(m.thumb(ChromaticBar::RedVertical), -1);
    for (int i = 0; i < 5; ++i) m.scroll(ChromaticBar::BlueVertical, kLineRight);
    EXPECT_EQ(m.shifts().blueVertical, -3);
    m.scroll(ChromaticBar::BlueVertical, thumb(-2));  // near the top: up two
    EXPECT_EQ(m.value(ChromaticBar::BlueVertical), 2);
    m.scroll(ChromaticBar::RedHorizontal, thumb(-1));
    // The fields run red across, red vertical, blue across, blue vertical.
    EXPECT_EQ(m.shifts(), (ChromaticShifts{-1, 1, -2, 2}));
}

}  // namespace vesperin::testing

/*
 * Drives the dialog models with scripted scroll actions and typed text, then checks the value,
 * limits and shown text of each model. Each scroll takes a ScrollAction, which is a kind plus a
 * position that only thumb moves use. The steps run in order and state is read back between them,
 * so later expectations depend on earlier ones. MaxPaletteModel reads and writes the strength held
 * in the DisplayState it is given. LabelModel's two date switches are coupled, so the order of
 * toggling matters.
 */
#include <gtest/gtest.h>

#include "processing/filter_dialog_models.h"
#include "processing/stretch_dialog_models.h"

namespace vesperin::testing {

namespace {
constexpr ScrollAction kLineLeft{ScrollKind::LineLeft}, kLineRight{ScrollKind::LineRight},
    kPageLeft{ScrollKind::PageLeft}, kPageRight{ScrollKind::PageRight};
// Thumb moves carry the target position v.
ScrollAction thumb(int v) { return {ScrollKind::Thumb, v}; }
}  // namespace

// Black starts at 0 and white at 255. Any move that would bring black level with or above white,
// or white level with or below black, is refused and the value stays.
TEST(NormalStretchModel, ScrollingKeepsBlackBelowWhite) {
    NormalStretchModel m;
    EXPECT_EQ(m.black(), 0);
    EXPECT_EQ(m.white(), 255);
    m.scrollWhite(thumb(3));
    m.scrollBlack(kLineRight);
    m.scrollBlack(kLineRight);
    EXPECT_EQ(m.black(), 2);  // 3 - 1 > 2 fails: black stays below white
    m.scrollWhite(kLineLeft);
    EXPECT_EQ(m.white(), 3);
    m.scrollBlack(thumb(3));
    EXPECT_EQ(m.black(), 2);
    m.scrollWhite(thumb(2));
    EXPECT_EQ(m.white(), 3);
    // Page steps are 10: from 3, twenty-nine steps reach 293.
    for (int i = 0; i < 40; ++i) m.scrollWhite(kPageRight);
    EXPECT_EQ(m.white(), 293);  // page right only while below 291
    m.scrollWhite(kLineRight);
    // The thumb sets white to 300, past where page steps stop.
    m.scrollWhite(thumb(300));
    EXPECT_EQ(m.white(), 300);
    EXPECT_EQ(m.whiteMarkerX(), 263);
    // From 2, twenty-five page steps reach 252; 242 still steps, 252 does not.
    for (int i = 0; i < 30; ++i) m.scrollBlack(kPageRight);
    EXPECT_EQ(m.black(), 252);  // page right only while below 246
    m.scrollBlack(kPageLeft);
    EXPECT_EQ(m.black(), 242);
    EXPECT_EQ(m.blackMarkerX(), 250);
    EXPECT_TRUE(m.applies());
}

// The exponent is held in tenths, and at the starting 1.0 there is nothing to apply.
TEST(PowerLawModel, TenthsFrom0Point2To3) {
    PowerLawModel m;
    EXPECT_EQ(m.text(), "1.0");
    EXPECT_FALSE(m.applies());
    // Twenty steps left from 10 tenths stop at a floor of 1 tenth.
    for (int i = 0; i < 20; ++i) m.scroll(kLineLeft);
    EXPECT_EQ(m.text(), "0.1");
    // A page step right from the floor leaves tenths at 1.
    m.scroll(kPageRight);
    EXPECT_EQ(m.tenths(), 1);
    // Forty steps right stop at 30 tenths.
    for (int i = 0; i < 40; ++i) m.scroll(kLineRight);
    EXPECT_EQ(m.text(), "3.0");
    for (int i = 0; i < 20; ++i) m.scroll(kLineLeft);
    EXPECT_DOUBLE_EQ(m.exponent(), 1.0);  // back at exactly 1.0: nothing to do
    EXPECT_FALSE(m.applies());
}

// A refused text leaves power at 25 despite the line step before it. Out-of-range, empty,
// non-numeric and negative texts are all refused.
TEST(NonLinearModel, TypedPowerOutsideOneToFiftyResets) {
    NonLinearModel m;
    EXPECT_EQ(m.power(), 25);
    for (const char* bad : {"0", "51", "", "x", "-3"}) {
        m.scroll(kLineRight);
        EXPECT_FALSE(m.accept(bad)) << bad;
        EXPECT_EQ(m.power(), 25);
    }
    // A typed 1 is accepted even though the bar itself stops at 2.
    EXPECT_TRUE(m.accept("1"));
    EXPECT_EQ(m.power(), 1);
    m.scroll(kLineLeft);
    EXPECT_EQ(m.power(), 1);  // the scroll bar goes no lower than 2
    m.scroll(thumb(40));
    m.scroll(kPageRight);
    EXPECT_EQ(m.power(), 41);
}

TEST(MaxPaletteModel, StrengthSteps) {
    // Changes made directly to d show through shownStrength, which truncates 12.7 to 12.
    DisplayState d;
    MaxPaletteModel m(d);
    EXPECT_EQ(m.shownStrength(), 25);
    // A page step left from 25 hits the floor of 2.
    m.scroll(kPageLeft);
    EXPECT_DOUBLE_EQ(d.displayStretchStrength, 2.0);
    m.scroll(kLineLeft);
    EXPECT_DOUBLE_EQ(d.displayStretchStrength, 2.0);
    // A page step then a line step right reach the ceiling of 50.
    m.scroll(kPageRight);
    m.scroll(kLineRight);
    EXPECT_DOUBLE_EQ(d.displayStretchStrength, 50.0);
    d.displayStretchStrength = 12.7;
    EXPECT_EQ(m.shownStrength(), 12);
}

TEST(FilterModels, UnsharpAndMedianLimits) {
    UnsharpModel u;
    EXPECT_EQ(u.radius(), 3);
    EXPECT_EQ(u.power(), 1);
    // After nine line steps, radius stops at 7 and power stays at its floor of 1.
    for (int i = 0; i < 9; ++i) u.scrollRadius(kLineRight), u.scrollPower(kLineLeft);
    EXPECT_EQ(u.radius(), 7);
    EXPECT_EQ(u.power(), 1);
    u.scrollRadius(kPageLeft);
    EXPECT_EQ(u.radius(), 7);  // only line steps count

    MedianModel m;
    EXPECT_EQ(m.powerText(), "0.6");
    // Radius stops at 3 and power stops at 10 tenths.
    for (int i = 0; i < 9; ++i) m.scrollRadius(kLineRight), m.scrollPower(kLineRight);
    EXPECT_EQ(m.radius(), 3);
    EXPECT_EQ(m.powerText(), "1.0");
    for (int i = 0; i < 12; ++i) m.scrollPower(kLineLeft);
    EXPECT_EQ(m.powerTenths(), 1);
}

TEST(LabelModel, DateOptions) {
    // With no date or time, use-FITS-date cannot be switched on and the toggle reports false; auto
    // date still toggles.
    LabelModel none("", "");
    EXPECT_FALSE(none.toggleUseFitsDate());  // "Sorry, FITs date not set"
    EXPECT_FALSE(none.useFitsDate());
    none.toggleAutoDate();
    EXPECT_TRUE(none.autoDate());

    // With both set, switching the FITS date on also turns auto date on.
    LabelModel m("2026-02-03", "21:05:09");
    EXPECT_TRUE(m.toggleUseFitsDate());
    EXPECT_TRUE(m.useFitsDate());
    EXPECT_TRUE(m.autoDate());
    m.toggleAutoDate();  // auto date off takes the FITS date with it
    EXPECT_FALSE(m.autoDate());
    EXPECT_FALSE(m.useFitsDate());
    EXPECT_EQ(m.request("M42").text, "M42");
}

}  // namespace vesperin::testing

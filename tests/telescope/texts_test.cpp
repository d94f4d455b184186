// The LX200, AO and accessory texts byte for byte, and the decoding the
// simulated devices read them with.

#include <gtest/gtest.h>

#include "telescope/ao_text.h"
#include "telescope/lx200_text.h"

namespace vesperin {
namespace {

// The direction letter is lower case in the move and stop commands, while the rate and focus
// letters are upper case.
TEST(Lx200Text, EveryCommandHasItsExactBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {rateCommand(Lx200Rate::Slew), "#:RS#"},
        {rateCommand(Lx200Rate::Find), "#:RM#"},
        {rateCommand(Lx200Rate::Centre), "#:RC#"},
        {rateCommand(Lx200Rate::Guide), "#:RG#"},
        {moveCommand(GuideDirection::West), "#:Mw#"},
        {moveCommand(GuideDirection::North), "#:Mn#"},
        {stopCommand(GuideDirection::East), "#:Qe#"},
        {stopCommand(GuideDirection::South), "#:Qs#"},
        {focusSpeedCommand(FocusSpeed::Fast), "#:FF#"},
        {focusSpeedCommand(FocusSpeed::Slow), "#:FS#"},
        {focusDirectionCommand(FocusDirection::In), "#:F+#"},
        {focusDirectionCommand(FocusDirection::Out), "#:F-#"},
        {libraryCommand(LibraryKind::Messier, 110), "#:LM 0110#"},
        {libraryCommand(LibraryKind::Cngc, 7815), "#:LC 7815#"},
        {libraryCommand(LibraryKind::Star, 901), "#:LS 0901#"},
        // R.A. and Dec go without their closing '#': the next command's '#' ends them.
        {raCommand(5, 35), "#:Sr 05:35.0"},
        {raCommand(0, 0), "#:Sr 00:00.0"},
        {decCommand(true, 89, 59), "#:Sd -89*59"},
        {decCommand(false, 0, 0), "#:Sd +00*00"},
        {decCommand(true, 0, 30), "#:Sd -00*30"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    // The fields are zero-padded, which gives R.A. 12 bytes and Dec 11, the same lengths as the
    // cases above.
    EXPECT_EQ(raCommand(23, 59).size(), 12u);
    EXPECT_EQ(decCommand(false, 45, 0).size(), 11u);
}

TEST(Lx200Text, AReplysTextEndsAtTheHashAndAt33Characters) {
    // The text stops at the first '#' and keeps at most 33 characters; a lone '#' gives an empty
    // text.
    EXPECT_EQ(replyText("M31 GAL MAG 3.4#junk"), "M31 GAL MAG 3.4");
    EXPECT_EQ(replyText(std::string(40, 'a')), std::string(33, 'a'));
    EXPECT_EQ(replyText("#"), "");
}

TEST(Lx200Text, TheMountReadsWhatTheProgramSends) {
    using Kind = Lx200Command::Kind;
    // The decoder takes a command's body, without the leading "#:" and the closing '#'.
    Lx200Command c = decodeLx200("LM 0110");
    EXPECT_EQ(c.kind, Kind::SelectObject);
    EXPECT_EQ(c.library, LibraryKind::Messier);
    EXPECT_EQ(c.number, 110);
    c = decodeLx200("Sr 05:35.0");
    EXPECT_EQ(c.kind, Kind::SetRa);
    EXPECT_EQ(c.first, 5);
    EXPECT_EQ(c.second, 35);
    c = decodeLx200("Sd -89*59");
    EXPECT_EQ(c.kind, Kind::SetDec);
    EXPECT_TRUE(c.negative);
    EXPECT_EQ(c.first, 89);
    EXPECT_EQ(c.second, 59);
    EXPECT_EQ(decodeLx200("Mw").direction, GuideDirection::West);
    EXPECT_TRUE(decodeLx200("Q").allAxes);
    EXPECT_EQ(decodeLx200("FQ").kind, Kind::FocusStop);
    EXPECT_EQ(decodeLx200("MS").kind, Kind::Slew);
    EXPECT_EQ(decodeLx200("RG").rate, Lx200Rate::Guide);
    // Missing numbers, malformed fields, an unknown direction and an extra trailing letter all
    // decode as Unknown.
    for (const char* noise : {"", "X", "LM", "LM x", "Sr 5", "Sd +10", "Mx", "RGG"})
        EXPECT_EQ(decodeLx200(noise).kind, Kind::Unknown) << noise;
}

TEST(AoText, CommandsAreSevenBytesWithAFiveDigitCount) {
    // A letter followed by a count zero-padded to five digits; East's letter is 'T'.
    EXPECT_EQ(aoGuideStepCommand('N', 1), "GN00001");
    EXPECT_EQ(aoGuideStepCommand(aoLetter(GuideDirection::East), 30), "GT00030");
    EXPECT_EQ(aoMountMoveCommand('W', 100), "MW00100");
    EXPECT_EQ(aoMountMoveCommand('S', 33), "MS00033");
    const AoCommand c = decodeAo("GT00030");
    EXPECT_EQ(c.kind, AoCommand::Kind::GuideStep);
    EXPECT_EQ(c.letter, 'T');
    EXPECT_EQ(c.count, 30);
    EXPECT_EQ(decodeAo("K").kind, AoCommand::Kind::Centre);
    // An unknown letter, or a count of only four digits, is not an AO command.
    EXPECT_EQ(decodeAo("GX00001").kind, AoCommand::Kind::Unknown);
    EXPECT_EQ(decodeAo("GN0001").kind, AoCommand::Kind::Unknown);
}

TEST(AccessoryText, FourBytesWithTheirCheckByte) {
    // Each command is four bytes, and the last one is the check byte.
    EXPECT_EQ(accessoryCommand(1), std::string("\xA5\x01\x01\xA7", 4));
    EXPECT_EQ(accessoryCommand(7), std::string("\xA5\x01\x07\xAD", 4));
    EXPECT_EQ(decodeAccessory(accessoryCommand(5)), 5);
    // Here the last byte does not fit the position, so decoding gives nullopt.
    EXPECT_EQ(decodeAccessory(std::string("\xA5\x01\x05\xAA", 4)), std::nullopt);
}

}  // namespace
}  // namespace vesperin

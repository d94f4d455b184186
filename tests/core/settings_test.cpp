/*
 * Checks how loadSettings, saveSettings and encodeSettings treat the fixed-layout settings file
 * autosave/VESPRINC.ini. expectedDefaultFile builds the default file byte by byte. The Damaged
 * fixture patches a copy of it, writes it and loads it into a record whose fields may first be set
 * to other values, so the record after the load shows which fields were read. The tests cover
 * first start, missing and short files, and bytes that make the loader rewrite the whole file from
 * the record in memory. They also cover out-of-range numbers reset under one named warning,
 * letters mapped to choices, save-time substitutions, round trips and failed writes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "core/settings_file.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::readFile;
using testing::TestEnv;
using testing::writeFile;

// The default file written out by hand from the field table.
std::string expectedDefaultFile() {
    // Every byte starts at zero, so a field not written below, such as the empty autosave
    // directory text, is zero in the file; the first test checks the size as 1344.
    std::string b(kSettingsFileSize, '\0');
    // Writes a 16-bit value low byte first, so 1000 becomes 0xE8 then 0x03; fields are packed with
    // no padding, which puts many of them at odd offsets.
    auto i16 = [&](int off, int v) {
        b[off] = static_cast<char>(v & 0xff);
        b[off + 1] = static_cast<char>((v >> 8) & 0xff);
    };
    // Copies the text without its terminating NUL, so the bytes after a short text keep what was
    // there: zero, unless a card blanked them.
    auto ch = [&](int off, const char* s) { std::memcpy(&b[off], s, std::strlen(s)); };
    // One 80-byte header card: spaces throughout, an 11-byte prefix ending in the opening quote,
    // the text at column 11 and the closing quote right after it, so an empty text gives two
    // quotes at columns 10 and 11.
    auto card = [&](int off, const char* prefix, const char* text) {
        std::memset(&b[off], ' ', 80);
        ch(off, prefix);
        ch(off + 11, text);
        b[off + 11 + std::strlen(text)] = '\'';
    };
    // Four cards with the closing quote fixed in column 79, which leaves 68 blank text columns in
    // each; HISTORY fills bytes 434 to 753 and COMMENT fills 754 to 1073.
    auto cards4 = [&](int off, const char* prefix) {
        for (int c = 0; c < 4; ++c) {
            std::memset(&b[off + 80 * c], ' ', 80);
            ch(off + 80 * c, prefix);
            b[off + 80 * c + 79] = '\'';
        }
    };
    i16(0, 0); i16(2, 0);
    ch(4, "nnyn");          // 3 light pollution, 4 line offset, 5 pixel offset, 6 fast interface
    // Offset 10 is field 8, the star mask radius; its default of 8 is the value the missing-file
    // test expects to stay in the record.
    i16(8, 0); i16(10, 8);
    ch(12, "nnnn");         // 9 .. 12
    i16(16, 3); i16(18, 1);
    ch(20, "l1n");          // 15 background, 16 focus delay, 17 user stretch
    // Field 18 starts at 23, right after the three letters at 20 to 22.
    i16(23, 4);
    ch(25, "nn");           // 19, 20
    i16(27, 3); i16(29, 1);
    ch(31, "nyn");          // 23, 24, 25
    // The five single cards are fields 26 to 30, at 80-byte steps from 34.
    card(34, "OBJECT  = '", "");
    card(114, "TELESCOP= '", "");
    card(194, "INSTRUME= '", "Corvane Optics CCD");
    card(274, "OBSERVER= '", "");
    card(354, "ORIGIN  = '", "");
    cards4(434, "HISTORY = '");
    cards4(754, "COMMENT = '");
    // Byte 1074 is field 33, and the six 16-bit fields after it are fields 34 to 39.
    ch(1074, "y");
    // 1075 holds the COM port, 1077 the main camera training time and 1079 RA pixels per sec; 21
    // at 1083 or -1 at 1085 makes the loader rewrite the file.
    i16(1075, 1); i16(1077, 1); i16(1079, 6); i16(1081, 6); i16(1083, 0); i16(1085, 0);
    ch(1087, "0n");         // 40, 41
    // 1089 and 1091 are the RA and Dec hysteresis, which range warnings name as 0-10 and 0-20.
    i16(1089, 0); i16(1091, 0);
    // Field 44 is four direction letters at 1093 to 1096, followed by eight one-letter fields up
    // to 1104; field 53, the autosave directory text, runs from 1105 to 1204 and ends on load at
    // the first quote.
    ch(1093, "nsewnyyyyynn");  // 44 (4 bytes), 45 .. 52
    // 53: the autosave directory text, empty: all zero
    for (int off : {1205, 1207}) i16(off, 6);
    // 1205 is the guide camera RA pixels per sec and 1211 the guide Dec backlash; 31 at 1209 or -5
    // at 1211 makes the loader rewrite the file.
    for (int off : {1209, 1211, 1213, 1215}) i16(off, 0);
    ch(1217, "yn");
    // 1219 is the guider RA angle, saved as the whole part of the record's value.
    i16(1219, 0);
    ch(1221, "y");
    i16(1222, 7);
    // Eight 10-byte filter names fill 1224 to 1303; a shorter name is followed by zero bytes.
    const char* names[] = {"Blank", "Filter 2", "Filter 3", "Filter 4", "Filter 5", "Filter 6", "Filter 7", "Filter 8"};
    for (int i = 0; i < 8; ++i) ch(1224 + 10 * i, names[i]);
    // Field 66 at 1304: with 'n' the load reads past the exposure group at 1305 to 1312 without
    // applying it.
    ch(1304, "n");
    i16(1305, 1); i16(1307, 0);
    // 1309 is the exposure unit ('s', 'm' or 'q') and 1312 is the auto-save-image flag.
    ch(1309, "snnnnn");     // 69 .. 74
    // 1321 is the AO gain second pair y; 0 there is out of range.
    for (int off : {1315, 1317, 1319, 1321}) i16(off, 6);
    ch(1323, "n");
    i16(1324, 0);
    // 1326 is the guiding mode, where 'A' means the AO unit; 1327 to 1330 hold the guide-port
    // direction letters.
    ch(1326, "Tnsewny");    // 81 .. 87
    i16(1333, 0);
    // The AO mount directions at 1335 to 1338 use 'T' for east; 1333, before them, is the AO unit
    // COM port index.
    ch(1335, "NSTWnn");     // 89 .. 94
    // Field 95, the minimum drift; 1343 after it is the last byte, the 16-bit TIFF flag.
    i16(1341, 1000);
    ch(1343, "n");
    return b;
}

// A missing autosave folder counts as first start: the folder and a default file are created, and
// the load reports Ok without a box.
TEST(Settings, FirstStartCreatesFolderAndDefaultFileSilently) {
    TestEnv env;
    ASSERT_EQ(loadSettings(env.ws().settings, env.ws().platform), SettingsResult::Ok);
    EXPECT_TRUE(env.messenger.boxes.empty());
    std::string file = readFile(env.root() / "autosave" / "VESPRINC.ini");
    ASSERT_EQ(file.size(), 1344u);
    EXPECT_EQ(file, expectedDefaultFile());
}

// A folder that exists without the file is not a first start: the load is Failed with one box and
// an empty caption, and the record keeps its default radius.
TEST(Settings, MissingFileWarnsAndKeepsDefaults) {
    TestEnv env;
    std::filesystem::create_directories(env.root() / "autosave");
    EXPECT_EQ(loadSettings(env.ws().settings, env.ws().platform), SettingsResult::Failed);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Warning!\nNo INI file found, please set defaults...");
    EXPECT_EQ(env.messenger.boxes[0].caption, "");
    EXPECT_EQ(env.ws().settings.starMaskRadius, 8);
}

// A default file with some bytes changed, loaded into a record that starts from other values.
struct Damaged {
    TestEnv env;
    // Each copy starts from the default bytes, so a test changes only the fields it looks at.
    std::string bytes = expectedDefaultFile();
    void put16(int off, int v) {
        bytes[off] = static_cast<char>(v & 0xff);
        bytes[off + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    // Writes the patched bytes over the settings file first, so the loader never sees a first
    // start.
    SettingsResult load() {
        writeFile(env.root() / "autosave" / "VESPRINC.ini", bytes);
        return loadSettings(env.ws().settings, env.ws().platform);
    }
    std::string fileNow() { return readFile(env.root() / "autosave" / "VESPRINC.ini"); }
};

// 700 bytes end inside the HISTORY cards, so fields 8 and 26 are applied while fields 33 and 36
// keep the values set in memory.
TEST(Settings, TruncatedAfter700BytesLoadsThirtyFieldsAndWarns) {
    Damaged d;
    d.put16(10, 13);                                       // field 8
    std::memcpy(&d.bytes[34 + 11], "M42'", 4);             // field 26
    d.bytes.resize(700);
    d.env.ws().settings.colourWeight = false;              // field 33, never reached
    d.env.ws().settings.raPixelsPerSec = 42;               // field 36, never reached
    EXPECT_EQ(d.load(), SettingsResult::Failed);
    ASSERT_EQ(d.env.messenger.boxes.size(), 1u);
    EXPECT_EQ(d.env.ws().settings.starMaskRadius, 13);
    EXPECT_EQ(d.env.ws().settings.fitsObject, "M42");
    EXPECT_FALSE(d.env.ws().settings.colourWeight);
    EXPECT_EQ(d.env.ws().settings.raPixelsPerSec, 42);
}

// A cut at 22 bytes stops the load at field 17 and warns, while a cut at 21 stops it at field 16
// silently; an empty file warns, and cuts at 5, 1075 and 1093 are silent.
TEST(Settings, ShortReadWarnsOnlyForListedFields) {
    struct Case { std::size_t length; bool warns; };
    for (Case c : {Case{0, true}, Case{5, false}, Case{1075, false}, Case{1093, false}, Case{21, false}, Case{22, true}}) {
        Damaged d;
        d.bytes.resize(c.length);
        EXPECT_EQ(d.load(), SettingsResult::Failed) << c.length;
        EXPECT_EQ(d.env.messenger.boxes.size(), c.warns ? 1u : 0u) << c.length;
    }
}

// An unknown background letter stops the load and rewrites the whole file from the record: the bad
// byte comes back as 'l', 1079 takes the record's 17 rather than the file's 9, and 10 keeps 11
// because field 8 was applied before field 15.
TEST(Settings, RewriteCaseReplacesFileWithRecordInMemory) {
    Damaged d;
    d.bytes[20] = 'x';                  // field 15
    d.put16(1079, 9);                   // field 36 in the file, never applied
    d.env.ws().settings.raPixelsPerSec = 17;
    d.put16(10, 11);                    // field 8 is read before the bad field
    EXPECT_EQ(d.load(), SettingsResult::Ok);
    EXPECT_TRUE(d.env.messenger.boxes.empty());
    std::string now = d.fileNow();
    ASSERT_EQ(now.size(), 1344u);
    EXPECT_EQ(now[20], 'l');
    EXPECT_EQ(static_cast<unsigned char>(now[1079]), 17);
    EXPECT_EQ(static_cast<unsigned char>(now[10]), 11);
}

// Each case holds one value that forces a rewrite; nothing else differs from the defaults, so the
// rewritten file equals the default file, and minimum drift stays 1000 because the file's 500 is
// never read.
TEST(Settings, EveryRewriteCaseRewrites) {
    struct Case { int offset; int width; int value; };
    const Case cases[] = {{23, 2, 37}, {23, 2, 0}, {26, 1, 'x'}, {27, 2, 7}, {29, 2, 0},    {31, 1, 'Y'},
                          {32, 1, 0},  {1083, 2, 21}, {1085, 2, -1}, {1087, 1, '2'}, {1088, 1, 'x'},
                          {1209, 2, 31}, {1211, 2, -5}};
    for (const Case& c : cases) {
        Damaged d;
        if (c.width == 2) d.put16(c.offset, c.value);
        else d.bytes[c.offset] = static_cast<char>(c.value);
        d.put16(1341, 500);  // field 95, read only when nothing stopped the load before it
        EXPECT_EQ(d.load(), SettingsResult::Ok) << c.offset;
        EXPECT_EQ(d.fileNow(), expectedDefaultFile()) << c.offset;
        EXPECT_EQ(d.env.ws().settings.minimumDrift, 1000) << c.offset;
    }
}

// Several field rules in one load: the fast interface box comes first with its own caption, then
// the range warning for colour saturation, which loads as 3 although the record held 7; COM port 9
// becomes 5 without a box.
TEST(Settings, FieldRulesOnLoad) {
    Damaged d;
    d.put16(16, 0);          // colour saturation 0 loads as 3
    d.put16(1075, 9);        // COM port 9 loads as 5
    d.bytes[7] = 'q';        // fast interface: a box, value kept
    d.bytes[21] = 'x';       // focus delay: anything but '1' is off
    d.bytes[1304] = 'n';     // field 66 off: the exposure group is read past
    d.put16(1305, 30);
    d.bytes[1309] = 'm';
    // The quote ends the directory text on load, so "extra" is dropped; the 18 bytes include the
    // literal's NUL.
    std::memcpy(&d.bytes[1105], "/data/night'extra", 18);
    std::memcpy(&d.bytes[34 + 11], "M4\0\t2'", 6);  // OBJECT: only printable characters are kept
    d.put16(1219, -12);
    d.env.ws().settings.colourSaturation = 7;
    EXPECT_EQ(d.load(), SettingsResult::Ok);
    const SettingsRecord& s = d.env.ws().settings;
    EXPECT_EQ(s.colourSaturation, 3);
    EXPECT_EQ(s.comPortNumber, 5);
    EXPECT_EQ(s.fastInterface, 0);
    ASSERT_EQ(d.env.messenger.boxes.size(), 2u);
    EXPECT_EQ(d.env.messenger.boxes[0].text, "Failed to read fast_par value");
    EXPECT_EQ(d.env.messenger.boxes[0].caption, "ZAVUZOZUD");
    EXPECT_EQ(d.env.messenger.boxes[1].text, std::string(kRangeWarning) + "\nColour saturation");
    EXPECT_FALSE(s.focusDelay);
    EXPECT_EQ(s.exposureCount, 1);
    EXPECT_EQ(s.exposureUnit, ExposureUnit::Seconds);
    EXPECT_EQ(s.autosaveDirectory, "/data/night");
    EXPECT_EQ(s.fitsObject, "M42");
    EXPECT_EQ(s.guiderRaAngle, -12.0);
}

// Each value is outside its field's range; after the load the encoded record equals the default
// file, so the default replaces both the file's value and the 13 or 500 set in memory, and one box
// names the field.
TEST(Settings, OutOfRangeNumbersLoadAsDefaultsAndAreNamed) {
    struct Case { int offset; int value; const char* name; };
    const Case cases[] = {
        {10, 32767, "Star Mask Size"}, {10, -5, "Star Mask Size"}, {10, 10, "Star Mask Size"},
        {2, 12, "Hours between PC clock and UT"}, {1077, 3, "Main camera training time"},
        {1079, 0, "RA pixels per sec"}, {1091, 21, "Hysteresis in Dec (0-20)"},
        {1205, 50, "Guide camera RA pixels per sec"}, {1321, 0, "AO gain second pair y"},
        {1324, 4, "Serial route"}, {1333, 7, "AO unit COM port index"}, {1341, 700, "Minimum drift to correct"},
    };
    for (const Case& c : cases) {
        Damaged d;
        d.put16(c.offset, c.value);
        d.env.ws().settings.starMaskRadius = 13;  // the default wins, not the value in memory
        d.env.ws().settings.minimumDrift = 500;
        EXPECT_EQ(d.load(), SettingsResult::Ok) << c.name;
        // encodeSettings builds the bytes from the record without touching the file.
        const SettingsBytes now = encodeSettings(d.env.ws().settings);
        EXPECT_EQ(std::string(now.begin(), now.end()), expectedDefaultFile()) << c.name;
        ASSERT_EQ(d.env.messenger.boxes.size(), 1u) << c.name;
        EXPECT_EQ(d.env.messenger.boxes[0].text, std::string(kRangeWarning) + "\n" + c.name);
    }
}

// Values inside their ranges load silently; in the second load, three resets share one box and are
// named in field order.
TEST(Settings, ValuesInRangeLoadSilentlyAndOneWarningNamesEveryReset) {
    Damaged good;
    good.put16(10, 15);
    good.put16(2, -11);
    good.put16(1077, 8);
    good.put16(1205, 49);
    good.put16(1341, 200);
    good.bytes[1304] = 'n';
    good.put16(1307, 99);  // the exposure group is read past: not applied, not named
    EXPECT_EQ(good.load(), SettingsResult::Ok);
    EXPECT_TRUE(good.env.messenger.boxes.empty());
    EXPECT_EQ(good.env.ws().settings.starMaskRadius, 15);
    EXPECT_EQ(good.env.ws().settings.minimumDrift, 200);

    Damaged bad;
    bad.put16(10, 0);
    bad.put16(1089, -1);
    bad.bytes[1304] = 'y';
    bad.put16(1307, 21);
    bad.bytes[1343] = 'y';  // the last field: the load went on to the end
    EXPECT_EQ(bad.load(), SettingsResult::Ok);
    ASSERT_EQ(bad.env.messenger.boxes.size(), 1u);
    EXPECT_EQ(bad.env.messenger.boxes[0].text, std::string(kRangeWarning) +
                                                   "\nStar Mask Size\nHysteresis in RA (0-10)"
                                                   "\nDelay between exposures (mins)");
    EXPECT_TRUE(bad.env.ws().settings.save16BitTiff);

    // A load that a later field ends still names what it reset.
    Damaged ended;
    // 99 is out of range for the star mask, so the radius is reset before field 41's 'x' rewrites
    // the file; the rewritten file is the default file, and the warning still shows.
    ended.put16(10, 99);
    ended.bytes[1088] = 'x';  // field 41: rewrite
    EXPECT_EQ(ended.load(), SettingsResult::Ok);
    EXPECT_EQ(ended.fileNow(), expectedDefaultFile());
    ASSERT_EQ(ended.env.messenger.boxes.size(), 1u);
    EXPECT_EQ(ended.env.messenger.boxes[0].text, std::string(kRangeWarning) + "\nStar Mask Size");
}

// With field 66 on, the count of 30, the unit 'm' and the auto-save flag at 1312 are applied, and
// the file keeps its 'y'.
TEST(Settings, ExposureGroupAppliedWhenField66IsOn) {
    Damaged d;
    d.bytes[1304] = 'y';
    d.put16(1305, 30);
    d.bytes[1309] = 'm';
    d.bytes[1312] = 'y';
    EXPECT_EQ(d.load(), SettingsResult::Ok);
    EXPECT_EQ(d.env.ws().settings.exposureCount, 30);
    EXPECT_EQ(d.env.ws().settings.exposureUnit, ExposureUnit::Minutes);
    EXPECT_TRUE(d.env.ws().settings.autoSaveImage);
    EXPECT_EQ(d.fileNow()[1304], 'y');
}

// "nsxx" has neither 'e' nor 'w', so the load fails silently before field 95 and minimum drift
// stays 1000; "snxw" keeps a 'w' and loads, with slot 0 taken from 's'.
TEST(Settings, DirectionLettersWithoutEastOrWestEndTheLoad) {
    Damaged d;
    std::memcpy(&d.bytes[1093], "nsxx", 4);
    d.put16(1341, 200);
    EXPECT_EQ(d.load(), SettingsResult::Failed);
    EXPECT_TRUE(d.env.messenger.boxes.empty());
    EXPECT_EQ(d.env.ws().settings.minimumDrift, 1000);
    Damaged ok;
    std::memcpy(&ok.bytes[1093], "snxw", 4);
    EXPECT_EQ(ok.load(), SettingsResult::Ok);
    EXPECT_EQ(ok.env.ws().settings.serialDirections[0], GuideDirection::South);
}

// Every known letter maps to an enum value, and encoding the loaded record gives back the same
// bytes.
TEST(Settings, LettersLoadAsChoicesAndSaveAsTheSameBytes) {
    Damaged d;
    d.bytes[1088] = 'l';                          // field 41
    std::memcpy(&d.bytes[1093], "snwe", 4);       // field 44
    d.bytes[1304] = 'y';                          // field 66: apply the exposure group
    d.bytes[1309] = 'q';                          // field 69
    std::memcpy(&d.bytes[1326], "Awens", 5);      // fields 81 to 85
    std::memcpy(&d.bytes[1335], "WTSN", 4);       // fields 89 to 92
    const std::string file = d.bytes;
    ASSERT_EQ(d.load(), SettingsResult::Ok);
    using G = GuideDirection;
    const SettingsRecord& s = d.env.ws().settings;
    EXPECT_EQ(s.driveMethod, DriveMethod::Lx200);
    EXPECT_EQ(s.serialDirections, (DirectionMap{G::South, G::North, G::West, G::East}));
    EXPECT_EQ(s.exposureUnit, ExposureUnit::Thousandths);
    EXPECT_EQ(s.guidingMode, GuidingMode::AoUnit);
    EXPECT_EQ(s.guidePortDirections, (DirectionMap{G::West, G::East, G::North, G::South}));
    EXPECT_EQ(s.aoMountDirections, (DirectionMap{G::West, G::East, G::South, G::North}));
    SettingsBytes again = encodeSettings(s);
    EXPECT_EQ(std::string(again.begin(), again.end()), file);
}

// Letters that name no choice load silently as north, south, east, west, seconds and the telescope
// mode.
TEST(Settings, LettersThatNameNoChoiceLoadAsTheyActed) {
    Damaged d;
    std::memcpy(&d.bytes[1093], "x?ew", 4);  // field 44 still has east and west: the load goes on
    d.bytes[1304] = 'y';
    d.bytes[1309] = 'x';                      // an unknown unit times in seconds
    std::memcpy(&d.bytes[1326], "x?", 2);     // guiding mode: not 'A' is the telescope; guide-port letter 1
    d.bytes[1337] = 'e';                      // AO letter 3 is 'T' for east, not 'e'
    ASSERT_EQ(d.load(), SettingsResult::Ok);
    using G = GuideDirection;
    const SettingsRecord& s = d.env.ws().settings;
    EXPECT_EQ(s.serialDirections, (DirectionMap{G::North, G::South, G::East, G::West}));
    EXPECT_EQ(s.exposureUnit, ExposureUnit::Seconds);
    EXPECT_EQ(s.guidingMode, GuidingMode::Telescope);
    EXPECT_EQ(s.guidePortDirections, (DirectionMap{G::North, G::South, G::East, G::West}));
    EXPECT_EQ(s.aoMountDirections, (DirectionMap{G::North, G::South, G::East, G::West}));
    EXPECT_TRUE(d.env.messenger.boxes.empty());
}

// encodeSettings writes substitutes for these values (50 as 10, 60 as 0, 99 as 10, COM 7 as 5,
// 37.9 as 37) yet leaves the record as it was.
TEST(Settings, SaveSubstitutesWithoutChangingTheRecord) {
    TestEnv env;
    SettingsRecord& s = env.ws().settings;
    s.guideRaPixelsPerSec = 50;
    s.guideDecBacklash = 60;
    s.aoGainY2 = 99;
    s.comPortNumber = 7;
    s.guiderRaAngle = 37.9;
    s.fitsHistory = std::string(300, 'h');
    SettingsBytes b = encodeSettings(s);
    EXPECT_EQ(b[1205], 10);
    EXPECT_EQ(b[1211], 0);
    EXPECT_EQ(b[1321], 10);
    EXPECT_EQ(b[1075], 5);
    EXPECT_EQ(b[1219], 37);
    EXPECT_EQ(s.guideRaPixelsPerSec, 50);
    EXPECT_EQ(s.comPortNumber, 7);
    // A 300-character history is four cards of 68 and loads back as 255 characters.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[434 + 80 * c]), 11), "HISTORY = '");
        EXPECT_EQ(b[434 + 80 * c + 79], '\'');
    }
    // A save and a load into a fresh record show the stored substitutes: 255 history characters
    // and 10 pixels per sec.
    ASSERT_EQ(saveSettings(s, env.ws().platform), SettingsResult::Ok);
    SettingsRecord back;
    ASSERT_EQ(loadSettings(back, env.ws().platform), SettingsResult::Ok);
    EXPECT_EQ(back.fitsHistory, std::string(255, 'h'));
    EXPECT_EQ(back.guideRaPixelsPerSec, 10);
}

// Values set in memory survive a save and load byte for byte; the load also gives the red
// background Rgb{120, 40, 40}, copies the directory field into autosaveDirectory and sets TZ to
// GMT5 from 5 hours to UT.
TEST(Settings, RoundTripOfEveryEditableValue) {
    TestEnv env;
    SettingsRecord& s = env.ws().settings;
    s.lastAutosaveNumber = -3;
    s.hoursToUt = 5;
    s.windowBackground = WindowBackground::Red;
    s.fitsObject = "NGC 7000";
    s.fitsComment = "a comment";
    s.driveMethod = DriveMethod::GuidePort;
    s.serialDirections = {GuideDirection::South, GuideDirection::North, GuideDirection::West, GuideDirection::East};
    s.filterNames[7] = "Hydrogen";
    s.autosaveDirectoryField = "/tmp/x";
    s.minimumDrift = 200;
    s.save16BitTiff = true;
    ASSERT_EQ(saveSettings(s, env.ws().platform), SettingsResult::Ok);
    SettingsRecord back;
    ASSERT_EQ(loadSettings(back, env.ws().platform), SettingsResult::Ok);
    EXPECT_EQ(encodeSettings(back), encodeSettings(s));
    EXPECT_EQ(back.backgroundColour, (Rgb{120, 40, 40}));
    EXPECT_EQ(back.fitsObject, "NGC 7000");
    EXPECT_EQ(back.autosaveDirectory, "/tmp/x");
    EXPECT_STREQ(std::getenv("TZ"), "GMT5");
}

TEST(Settings, FailedSaveLeavesThePreviousFile) {
    TestEnv env;
    ASSERT_EQ(saveSettings(env.ws().settings, env.ws().platform), SettingsResult::Ok);
    std::string before = readFile(env.root() / "autosave" / "VESPRINC.ini");
    // A file-size limit makes the write come up short.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is kept so it can be put back right after the save, before any assertion
    // writes a file.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // A 100-byte limit cuts the 1344-byte write short; SIGXFSZ is ignored above, so the write
    // comes back short instead of the signal ending the process.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    env.ws().settings.lastAutosaveNumber = 77;
    SettingsResult r = saveSettings(env.ws().settings, env.ws().platform);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r, SettingsResult::ShortWrite);
    // ShortWrite leaves the earlier file untouched, and the directory count of 1 shows no second
    // file left behind.
    EXPECT_EQ(readFile(env.root() / "autosave" / "VESPRINC.ini"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.root() / "autosave"), {}), 1);
}

// A plain file where the autosave folder should be makes the save report CannotCreate.
TEST(Settings, UncreatableFileCannotCreate) {
    TestEnv env;
    writeFile(env.root() / "autosave", "a file where the folder should be");
    EXPECT_EQ(saveSettings(env.ws().settings, env.ws().platform), SettingsResult::CannotCreate);
}

}  // namespace
}  // namespace vesperin

/*
 * Converts the settings record to and from the fixed-layout settings file by walking the field
 * table in order. encodeSettings writes every field at its offset into a zeroed buffer, and
 * saveSettings sends that buffer through a durable writer and then applies the time zone.
 * decodeSettings writes each field into the record as it goes, so a load that stops part way
 * leaves the earlier fields changed. Its outcome tells loadSettings to save the record back,
 * report failure, or apply the time zone. Fields reset to their defaults are named in one message,
 * however the load ends.
 */
#include "core/settings_file.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "core/safe_file.h"
#include "core/settings_fields.h"
#include "core/settings_letters.h"

namespace vesperin {

namespace fs = std::filesystem;

// Light grey, and any value outside the three enumerators, gets the 192 grey.
Rgb backgroundColourFor(WindowBackground background) {
    switch (background) {
        case WindowBackground::Grey: return {90, 90, 90};
        case WindowBackground::Red: return {120, 40, 40};
        case WindowBackground::LightGrey: break;
    }
    return {192, 192, 192};
}

// The number sits where a POSIX TZ string's offset goes, the hours added to local time to reach
// UT, so 5 gives "GMT5" and -3 gives "GMT-3". tzset makes the C library's local-time functions use
// it.
void applyTimeZone(std::int16_t hoursToUt) {
    std::string tz = "GMT" + std::to_string(hoursToUt);
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
}

namespace {

constexpr int kCardTextStart = 11;
constexpr int kCardWidth = 80;
// With an 11-character prefix such as "OBJECT  = '", text fills columns 11 to 78 of the 80. Every
// prefix in the table is 11 characters long.
constexpr int kCardTextChars = 68;  // columns 11 to 78; the closing quote stands in 79

// Little-endian two's complement after narrowing to 16 bits: -2 becomes the bytes 0xFE, 0xFF.
void putInt16(std::uint8_t* p, int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    p[0] = static_cast<std::uint8_t>(u & 0xff);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

// Puts the low byte first and the high byte second, then reads the result as signed, so 0xFE, 0xFF
// comes back as -2.
std::int16_t getInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// The closing quote goes right after the text, not at column 79: "M31" puts it at column 14 and
// leaves the rest as spaces. Text past 68 characters is dropped.
void putCard(std::uint8_t* p, const char* prefix, const std::string& text) {
    std::memset(p, ' ', kCardWidth);
    std::size_t n = std::strlen(prefix);
    std::memcpy(p, prefix, n);
    std::size_t len = std::min<std::size_t>(text.size(), kCardTextChars);
    std::memcpy(p + n, text.data(), len);
    p[n + len] = '\'';
}

// Splits the text into 68-character slices, one per card, each with its prefix and a quote fixed
// at column 79. A 150-character text fills cards 0 and 1, puts 14 characters in card 2 and leaves
// card 3 empty; text beyond 272 characters is dropped.
void putFourCards(std::uint8_t* p, const char* prefix, const std::string& text) {
    for (int c = 0; c < 4; ++c) {
        std::uint8_t* card = p + c * kCardWidth;
        std::memset(card, ' ', kCardWidth);
        std::memcpy(card, prefix, std::strlen(prefix));
        std::size_t from = static_cast<std::size_t>(c) * kCardTextChars;
        if (from < text.size())
            std::memcpy(card + kCardTextStart, text.data() + from,
                        std::min<std::size_t>(kCardTextChars, text.size() - from));
        card[kCardWidth - 1] = '\'';
    }
}

// Characters 11 to 79 of a card, cut at the first quote.
std::string cardText(const std::uint8_t* p) {
    // 69 characters from column 11 to the card's end, so a card whose quote sits at 79 yields its
    // 68 characters.
    std::string s(reinterpret_cast<const char*>(p) + kCardTextStart, kCardWidth - kCardTextStart);
    if (auto q = s.find('\''); q != std::string::npos) s.resize(q);
    // The texts go into FITS headers, whose cards hold printable ASCII only.
    std::erase_if(s, [](char c) { return c < ' ' || c > '~'; });
    return s;
}

std::string fourCardsText(const std::uint8_t* p) {
    std::string joined;
    for (int c = 0; c < 4; ++c) {
        std::string t = cardText(p + c * kCardWidth);
        // The fourth card gives at most 51 characters, so four well-formed cards load as at most
        // 68 + 68 + 68 + 51 = 255 characters.
        if (c == 3 && t.size() > 51) t.resize(51);
        joined += t;
    }
    return joined;
}

// COM ports 1 to 4 are themselves; 5 stands for every other number, read or written.
std::int16_t comPortOrFive(std::int16_t number) { return (number >= 1 && number <= 4) ? number : 5; }

// One direction of a map: the letter's direction, or the slot's own direction
// for a letter that names none.
GuideDirection directionOr(std::optional<GuideDirection> read, int slot) {
    return read.value_or(kCompassOrder[static_cast<std::size_t>(slot)]);
}

// std::get throws std::bad_variant_access when the row's member type is not the one its encoding's
// case asks for, so each table row must pair them that way.
template <typename T>
T& member(SettingsRecord& r, const SettingsField& f) {
    return r.*std::get<T SettingsRecord::*>(f.member);
}
template <typename T>
const T& member(const SettingsRecord& r, const SettingsField& f) {
    return r.*std::get<T SettingsRecord::*>(f.member);
}

// The direction that a one-letter field of a direction map holds.
GuideDirection& slotOf(SettingsRecord& r, const SettingsField& f) {
    return member<DirectionMap>(r, f)[static_cast<std::size_t>(f.slot)];
}
GuideDirection slotOf(const SettingsRecord& r, const SettingsField& f) {
    return member<DirectionMap>(r, f)[static_cast<std::size_t>(f.slot)];
}

// Writes one field at p, the field's offset in the buffer; each case fills exactly the row's
// width.
void encodeField(const SettingsField& f, const SettingsRecord& r, std::uint8_t* p) {
    switch (f.encoding) {
        case Encoding::Int16: {
            int v = member<std::int16_t>(r, f);
            // The cap changes only the saved bytes; the record keeps its value.
            if (f.saveCapValue >= 0 && v >= 50) v = f.saveCapValue;
            putInt16(p, v);
            break;
        }
        case Encoding::Flag:
        case Encoding::Yn: *p = member<bool>(r, f) ? 'y' : 'n'; break;
        case Encoding::Digit: *p = member<bool>(r, f) ? '1' : '0'; break;
        case Encoding::Colour: *p = static_cast<std::uint8_t>(letterOf(member<WindowBackground>(r, f))); break;
        case Encoding::Drive: *p = static_cast<std::uint8_t>(letterOf(member<DriveMethod>(r, f))); break;
        case Encoding::Unit: *p = static_cast<std::uint8_t>(letterOf(member<ExposureUnit>(r, f))); break;
        case Encoding::Guiding: *p = static_cast<std::uint8_t>(letterOf(member<GuidingMode>(r, f))); break;
        // Only 1 is saved as 'y'; 0 and any other value become 'n'.
        case Encoding::FastInterface: *p = member<int>(r, f) == 1 ? 'y' : 'n'; break;
        case Encoding::Card: putCard(p, f.cardPrefix, member<std::string>(r, f)); break;
        case Encoding::FourCards: putFourCards(p, f.cardPrefix, member<std::string>(r, f)); break;
        case Encoding::Text100: {
            const std::string& s = member<std::string>(r, f);
            std::memset(p, 0, static_cast<std::size_t>(f.width));
            // At most width - 1 bytes are copied into the zeroed area, so at least one NUL ends
            // it: a 120-character path keeps its first 99.
            std::memcpy(p, s.data(), std::min<std::size_t>(s.size(), static_cast<std::size_t>(f.width - 1)));
            break;
        }
        case Encoding::Letters4:
            for (std::size_t i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(directionLetter(member<DirectionMap>(r, f)[i]));
            break;
        case Encoding::Direction: *p = static_cast<std::uint8_t>(directionLetter(slotOf(r, f))); break;
        case Encoding::AoMount: *p = static_cast<std::uint8_t>(aoMountLetter(slotOf(r, f))); break;
        case Encoding::FilterNames:
            std::memset(p, 0, 80);
            // Eight 10-byte slots, each name cut to 9 characters so a NUL follows; an empty name
            // leaves its slot all zeros.
            for (std::size_t i = 0; i < 8; ++i)
                std::memcpy(p + i * 10, r.filterNames[i].data(), std::min<std::size_t>(r.filterNames[i].size(), 9));
            break;
        // Ports outside 1 to 4 are saved as 5, so 7 is written as 5.
        case Encoding::ComPort: putInt16(p, comPortOrFive(member<std::int16_t>(r, f))); break;
        // The cast truncates toward zero before narrowing: 12.7 is saved as 12, and -3.9 as -3.
        case Encoding::Real16: putInt16(p, static_cast<int>(member<double>(r, f))); break;
    }
}

// Next keeps going; Reset means the field took its default and is named; Rewrite stops and saves
// the record back; Fail stops with a failed load.
enum class Outcome { Next, Reset, Rewrite, Fail };

// Decodes one field into the record (or, for a field whose value is gated
// off, into a scratch copy that is then dropped).
Outcome decodeField(const SettingsField& f, const std::uint8_t* p, SettingsRecord& r, const Platform& platform) {
    switch (f.encoding) {
        case Encoding::Int16: {
            const std::int16_t v = getInt16(p);
            if (inRange(f, v)) {
                member<std::int16_t>(r, f) = v;
                break;
            }
            // A Rewrite field stops the whole load here, leaving its member and all later fields
            // as they were before the load.
            if (f.rangeRule == RangeRule::Rewrite) return Outcome::Rewrite;
            // A Reset field takes the value of a default-constructed record and the load goes on:
            // a colour saturation of 12, outside 1 to 9, becomes the default and is named.
            member<std::int16_t>(r, f) = member<std::int16_t>(SettingsRecord{}, f);
            return Outcome::Reset;
        }
        case Encoding::Flag: member<bool>(r, f) = (*p == 'y'); break;
        case Encoding::Yn:
            if (*p != 'y' && *p != 'n') return Outcome::Rewrite;
            member<bool>(r, f) = (*p == 'y');
            break;
        case Encoding::Digit:
            // Only field 40 refuses other bytes; field 16 treats anything but '1' as off.
            if (f.number == 40 && *p != '1' && *p != '0') return Outcome::Rewrite;
            member<bool>(r, f) = (*p == '1');
            break;
        // Any byte other than 'y' or 'n' shows a message, keeps the previous value and lets the
        // load continue.
        case Encoding::FastInterface:
            if (*p == 'y') member<int>(r, f) = 1;
            else if (*p == 'n') member<int>(r, f) = 0;
            else platform.messenger.show({kFastParWarning, "ZAVUZOZUD"});
            break;
        case Encoding::Colour: {
            auto background = windowBackgroundFromLetter(static_cast<char>(*p));
            if (!background) return Outcome::Rewrite;
            member<WindowBackground>(r, f) = *background;
            // The RGB colour is derived from the loaded letter, keeping the two consistent.
            r.backgroundColour = backgroundColourFor(*background);
            break;
        }
        case Encoding::Drive: {
            auto method = driveMethodFromLetter(static_cast<char>(*p));
            if (!method) return Outcome::Rewrite;
            member<DriveMethod>(r, f) = *method;
            break;
        }
        // The exposure routines time any other unit letter in seconds.
        case Encoding::Unit:
            member<ExposureUnit>(r, f) = exposureUnitFromLetter(static_cast<char>(*p)).value_or(ExposureUnit::Seconds);
            break;
        // Only 'A' selects the AO unit.
        case Encoding::Guiding:
            member<GuidingMode>(r, f) = guidingModeFromLetter(static_cast<char>(*p)).value_or(GuidingMode::Telescope);
            break;
        case Encoding::Card: member<std::string>(r, f) = cardText(p); break;
        case Encoding::FourCards: member<std::string>(r, f) = fourCardsText(p); break;
        case Encoding::Text100: {
            // Takes text up to the first NUL within 100 bytes, then cuts it at a quote found from
            // the second character on; a quote in the first character stays.
            std::string s(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 100));
            if (auto q = s.find('\'', 1); q != std::string::npos) s.resize(q);
            member<std::string>(r, f) = s;
            // The raw text stays in the field member, while the working directory falls back to
            // the default when the text is empty.
            r.autosaveDirectory = s.empty() ? kDefaultAutosaveDirectory : s;
            break;
        }
        case Encoding::Letters4:
            // The map is refused unless byte 2 or byte 3 is 'e' or 'w': "nsex" passes, while
            // "nsxx" fails the whole load.
            if (p[2] != 'e' && p[2] != 'w' && p[3] != 'e' && p[3] != 'w') return Outcome::Fail;
            // A letter that names no direction gives that slot its own compass direction.
            for (int i = 0; i < 4; ++i)
                member<DirectionMap>(r, f)[static_cast<std::size_t>(i)] =
                    directionOr(directionFromLetter(static_cast<char>(p[i])), i);
            break;
        case Encoding::Direction: slotOf(r, f) = directionOr(directionFromLetter(static_cast<char>(*p)), f.slot); break;
        case Encoding::AoMount:
            slotOf(r, f) = directionOr(directionFromAoMountLetter(static_cast<char>(*p)), f.slot);
            break;
        case Encoding::FilterNames:
            for (std::size_t i = 0; i < 8; ++i) {
                const char* name = reinterpret_cast<const char*>(p + i * 10);
                // Up to 10 bytes each, stopping at a NUL; a full 10-character name loads whole but
                // is saved back as 9.
                r.filterNames[i].assign(name, strnlen(name, 10));
            }
            break;
        case Encoding::ComPort: member<std::int16_t>(r, f) = comPortOrFive(getInt16(p)); break;
        // The stored integer becomes the real, so a loaded angle is always a whole number.
        case Encoding::Real16: member<double>(r, f) = getInt16(p); break;
    }
    return Outcome::Next;
}

}  // namespace

SettingsBytes encodeSettings(const SettingsRecord& record) {
    // Zeroed first; the rows cover bytes 0 to 1343 without gaps, and each encoder fills its whole
    // width.
    SettingsBytes bytes{};
    for (const SettingsField& f : settingsFields()) encodeField(f, record, bytes.data() + f.offset);
    return bytes;
}

SettingsResult saveSettings(SettingsRecord& record, const Platform& platform) {
    std::error_code ec;
    fs::path folder = platform.paths.map(kAutosaveFolder);
    // Errors from creating the autosave folder are ignored; the save goes on either way.
    fs::create_directories(folder, ec);
    SettingsBytes bytes = encodeSettings(record);
    SafeFileWriter out(platform.paths.map(kSettingsFile), /*durable=*/true);
    if (!out.open()) return SettingsResult::CannotCreate;
    // A failed write and a failed commit both report ShortWrite; the writer's destructor then
    // removes any temporary left.
    if (!out.write(bytes.data(), bytes.size()) || !out.commit()) return SettingsResult::ShortWrite;
    // The time zone changes only after the file is in place.
    applyTimeZone(record.hoursToUt);
    return SettingsResult::Ok;
}

SettingsDecode decodeSettings(SettingsRecord& record, std::span<const std::uint8_t> bytes, const Platform& platform) {
    // However the load ends, the fields it brought back into range are named.
    std::string resetFields;
    // Every return goes through finish, so one message lists the reset fields, one name per line,
    // whether the load succeeds, stops for a rewrite or fails.
    auto finish = [&](SettingsDecode result) {
        if (!resetFields.empty()) platform.messenger.show({kRangeWarning + resetFields, ""});
        return result;
    };
    // False until field 66 is decoded, which comes before the exposure rows it gates.
    bool applyExposure = false;
    for (const SettingsField& f : settingsFields()) {
        // A file too short for a field fails the load there, and only rows with warnOnShortRead
        // show the box. A missing file gives no bytes and fails at field 1 with the box; a 5-byte
        // file fails silently at field 4.
        if (static_cast<std::size_t>(f.offset + f.width) > bytes.size()) {
            if (f.warnOnShortRead) platform.messenger.show({kNoIniWarning, ""});
            return finish(SettingsDecode::Failed);
        }
        const bool applied = !f.exposureGroup || applyExposure;
        Outcome outcome;
        if (applied) {
            outcome = decodeField(f, bytes.data() + f.offset, record, platform);
        } else {
            // The copy takes the decoded value and is then dropped, but a Rewrite or Fail outcome
            // from it still ends the load; a Reset there is not named.
            SettingsRecord ignored = record;  // read past, not applied
            outcome = decodeField(f, bytes.data() + f.offset, ignored, platform);
        }
        if (outcome == Outcome::Reset && applied) (resetFields += '\n') += f.name;
        if (outcome == Outcome::Rewrite) return finish(SettingsDecode::Rewrite);
        if (outcome == Outcome::Fail) return finish(SettingsDecode::Failed);
        // Reads the just-decoded flag from the record, so fields 67 to 73 follow it.
        if (f.number == 66) applyExposure = record.applyExposureSettings;
    }
    return finish(SettingsDecode::Ok);
}

SettingsResult loadSettings(SettingsRecord& record, const Platform& platform) {
    std::error_code ec;
    fs::path folder = platform.paths.map(kAutosaveFolder);
    // When the autosave folder had to be created just now, the record is saved as a fresh settings
    // file and nothing is read.
    if (!fs::exists(folder, ec) && fs::create_directories(folder, ec)) return saveSettings(record, platform);

    std::string data;
    // The result is ignored: an unreadable file leaves data empty, and the decode fails at field 1
    // with the short-read box.
    readFilePrefix(platform.paths.map(kSettingsFile), kSettingsFileSize, data);  // unreadable: nothing read
    switch (decodeSettings(record, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                           platform)) {
        // Saves the record as it stands: the fields decoded before the stop, plus the earlier
        // values of the rest.
        case SettingsDecode::Rewrite: return saveSettings(record, platform);
        case SettingsDecode::Failed: return SettingsResult::Failed;
        case SettingsDecode::Ok: break;
    }
    // A failed load returns before this point, so the time zone is applied only after a complete
    // decode.
    applyTimeZone(record.hoursToUt);
    return SettingsResult::Ok;
}

}  // namespace vesperin

#pragma once
// One table describes the 96 fields of the settings file; load, save and the
// printed listing all walk it, so they cannot drift apart.

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/settings_record.h"

namespace vesperin {

enum class Encoding {
    Int16,          // signed 16-bit, little-endian
    Flag,           // 'y' on, any other byte off
    Yn,             // 'y' on, 'n' off, anything else: rewrite
    Digit,          // '1' on, '0' off; what other bytes mean is per field
    Card,           // an 80-character FITS card
    FourCards,      // four cards of 68 text characters
    Text100,        // NUL-terminated text in 100 bytes
    FastInterface,  // 'y' = 1, 'n' = 0, anything else: a box, value kept
    Colour,         // 'l', 'g', 'r'; anything else: rewrite
    Drive,          // 'n', 'l', 'b'; anything else: rewrite
    Unit,           // exposure unit 'q', 'h', 't', 's', 'm'; anything else counts as seconds
    Guiding,        // 'T' telescope, 'A' AO unit; anything else counts as the telescope
    Letters4,       // the serial drive's direction letters, n s e w in four bytes
    Direction,      // one direction of a map as 'n', 's', 'e' or 'w'
    AoMount,        // one direction of a map as the AO unit's 'N', 'S', 'T' or 'W'
    FilterNames,    // eight names of 10 bytes
    ComPort,        // COM port 1 to 5; 5 stands for any other number
    Real16,         // held as a real, stored truncated to 16 bits
};

// What happens to a loaded Int16 outside its range ([low, high], or one of
// `choices` when the field has them).
enum class RangeRule {
    None,
    Rewrite,  // the load ends by rewriting the file from the record in memory
    Reset,    // the field takes its default and the load's warning names it
};

using FieldMember =
    std::variant<std::monostate, std::int16_t SettingsRecord::*, bool SettingsRecord::*, std::string SettingsRecord::*,
                 double SettingsRecord::*, int SettingsRecord::*, WindowBackground SettingsRecord::*,
                 DriveMethod SettingsRecord::*, ExposureUnit SettingsRecord::*, GuidingMode SettingsRecord::*,
                 DirectionMap SettingsRecord::*>;

struct SettingsField {
    int number;
    int offset;
    int width;
    Encoding encoding;
    const char* name;
    FieldMember member;
    const char* cardPrefix = nullptr;  // "OBJECT  = '" for cards
    int slot = 0;                      // which direction of a map a one-letter field holds
    RangeRule rangeRule = RangeRule::None;
    int low = 0;
    int high = 0;
    std::span<const std::int16_t> choices{};
    bool warnOnShortRead = false;  // the "No INI file found" box on a short read
    bool exposureGroup = false;    // applied only when field 66 is on
    int saveCapValue = -1;         // 50 or more is written as this (-1: no cap)
};

std::span<const SettingsField> settingsFields();

// Does a loaded Int16 value lie in the field's range? (Always, for a field without a range rule.)
bool inRange(const SettingsField& field, int value);

// The value of a field as text, for the listing of `vesperin-cli settings`.
std::string settingsFieldText(const SettingsField& field, const SettingsRecord& record);

}  // namespace vesperin

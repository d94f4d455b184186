/*
 * Maps each settings enum to the one-character code the settings file stores, and back again,
 * using one small pair table per enum that is searched linearly in both directions. The letter
 * lookups are case-sensitive, so one character can mean different things in different tables: 'n'
 * is DriveMethod::None in one table and GuideDirection::North in another, while 'N' stands for
 * North only in the AO mount table.
 */
#include "core/settings_letters.h"

#include <array>
#include <utility>

namespace vesperin {

namespace {

// Each entry pairs an enumerator with its letter. Within each table below, both the enumerators
// and the letters are distinct, so a search on either side finds at most one entry.
template <typename E, std::size_t N>
using LetterTable = std::array<std::pair<E, char>, N>;

constexpr LetterTable<DriveMethod, 3> kDrive{
    {{DriveMethod::None, 'n'}, {DriveMethod::Lx200, 'l'}, {DriveMethod::GuidePort, 'b'}}};
constexpr LetterTable<GuidingMode, 2> kGuiding{{{GuidingMode::Telescope, 'T'}, {GuidingMode::AoUnit, 'A'}}};
constexpr LetterTable<WindowBackground, 3> kBackground{
    {{WindowBackground::LightGrey, 'l'}, {WindowBackground::Grey, 'g'}, {WindowBackground::Red, 'r'}}};
constexpr LetterTable<ExposureUnit, 5> kUnit{{{ExposureUnit::Thousandths, 'q'},
                                              {ExposureUnit::Hundredths, 'h'},
                                              {ExposureUnit::Tenths, 't'},
                                              {ExposureUnit::Seconds, 's'},
                                              {ExposureUnit::Minutes, 'm'}}};
constexpr LetterTable<GuideDirection, 4> kDirection{{{GuideDirection::North, 'n'},
                                                     {GuideDirection::South, 's'},
                                                     {GuideDirection::East, 'e'},
                                                     {GuideDirection::West, 'w'}}};
// The same four directions as kDirection, but in capitals and with 'T' for East, so these letters
// are read only through directionFromAoMountLetter.
constexpr LetterTable<GuideDirection, 4> kAoMount{{{GuideDirection::North, 'N'},
                                                   {GuideDirection::South, 'S'},
                                                   {GuideDirection::East, 'T'},
                                                   {GuideDirection::West, 'W'}}};

template <typename E, std::size_t N>
char letterIn(const LetterTable<E, N>& table, E value) {
    for (const auto& [v, letter] : table)
        if (v == value) return letter;
    // Reached only for a value that is not listed, such as a cast integer outside the enum; the
    // first entry's letter is returned, for example 'n' for DriveMethod.
    return table[0].second;  // every enumerator is in its table
}

template <typename E, std::size_t N>
std::optional<E> valueIn(const LetterTable<E, N>& table, char letter) {
    for (const auto& [v, l] : table)
        if (l == letter) return v;
    // An unknown letter gives no value rather than a default, and so does a letter in the wrong
    // case, such as 'L' for kDrive.
    return std::nullopt;
}

}  // namespace

char letterOf(DriveMethod method) { return letterIn(kDrive, method); }
char letterOf(GuidingMode mode) { return letterIn(kGuiding, mode); }
char letterOf(WindowBackground background) { return letterIn(kBackground, background); }
char letterOf(ExposureUnit unit) { return letterIn(kUnit, unit); }
char directionLetter(GuideDirection direction) { return letterIn(kDirection, direction); }
char aoMountLetter(GuideDirection direction) { return letterIn(kAoMount, direction); }

std::optional<DriveMethod> driveMethodFromLetter(char letter) { return valueIn(kDrive, letter); }
std::optional<GuidingMode> guidingModeFromLetter(char letter) { return valueIn(kGuiding, letter); }
std::optional<WindowBackground> windowBackgroundFromLetter(char letter) { return valueIn(kBackground, letter); }
std::optional<ExposureUnit> exposureUnitFromLetter(char letter) { return valueIn(kUnit, letter); }
std::optional<GuideDirection> directionFromLetter(char letter) { return valueIn(kDirection, letter); }
std::optional<GuideDirection> directionFromAoMountLetter(char letter) { return valueIn(kAoMount, letter); }

}  // namespace vesperin

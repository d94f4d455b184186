#pragma once
// The card forms of the FITS header: string cards, the four-card long texts,
// real-valued cards, and reading a card's value back.

#include <cstddef>
#include <string>
#include <string_view>

namespace vesperin::fits {

inline constexpr std::size_t kCardChars = 80;
inline constexpr std::size_t kValueStart = 11;   // after "KEYWORD = '"
inline constexpr std::size_t kCardTextChars = 68;  // columns 11 to 78

// printf's "%11.10E" of the value, independent of the locale.
std::string formatReal(double value);

// Every function writes one whole card of 80 characters at `card`.
void blankCard(char* card);
void fixedCard(char* card, std::string_view text);
// Prefix ("OBJECT  = '"), the text cut to `maxChars`, and the closing quote right after it.
void stringCard(char* card, std::string_view prefix, std::string_view text, std::size_t maxChars = kCardTextChars);
// Four cards carrying 68 characters each, the closing quote in column 79.
void fourTextCards(char* cards, std::string_view prefix, std::string_view text);
// Keyword ("EXPTIME =") and the value printed as four spaces and "%11.10E".
void realCard(char* card, std::string_view keyword, double value);

// Columns 11 to 79 up to the first quote, printable characters only.
std::string cardValue(const char* card);
// The four cards' values joined; the fourth gives at most 51 characters.
std::string fourCardsValue(const char* cards);
// The real number that follows the "=" of a real-valued card (0 when none, or not finite).
double realValue(const char* card);

}  // namespace vesperin::fits

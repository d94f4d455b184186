#pragma once
// Header cards of standard FITS as other programs read and write them: a
// keyword of up to eight characters, "= " and a value in the fixed format
// (logicals and numbers right-justified to column 30, strings quoted with
// inner quotes doubled), then an optional " / comment"; commentary cards
// (HISTORY, COMMENT) carry free text from column 9.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesperin::fits {

inline constexpr std::size_t kBlockBytes = 2880;
inline constexpr std::size_t kCommentaryChars = 72;  // columns 9 to 80
inline constexpr std::size_t kStringValueChars = 68;

// Builds a header card by card; `finish` adds END and pads with spaces to whole blocks.
class StandardHeaderWriter {
public:
    void logical(std::string_view keyword, bool value, std::string_view comment = {});
    void integer(std::string_view keyword, long long value, std::string_view comment = {});
    // A real in the shortest exact form, always with a point or an exponent.
    void real(std::string_view keyword, double value, std::string_view comment = {});
    // Cut to 68 characters; characters outside printable ASCII become '?'.
    void text(std::string_view keyword, std::string_view value, std::string_view comment = {});
    // As many cards as the text needs, 72 characters each.
    void commentary(std::string_view keyword, std::string_view text);
    // `blankBlocks` whole blocks of blank cards go before END, to move the
    // file off a length that means something else.
    const std::string& finish(int blankBlocks = 0);

private:
    void card(std::string_view keyword, std::string_view value, std::string_view comment);
    std::string header_;
};

// One card read back.
struct ParsedCard {
    std::string keyword;  // trailing spaces removed
    bool hasValue = false;
    bool isString = false;
    std::string value;  // the string without its quotes, or the number's text
};
ParsedCard parseCard(const char* card);
std::optional<double> numberOf(const ParsedCard& card);
std::optional<bool> logicalOf(const ParsedCard& card);
// Columns 9 to 80 of a commentary card, trailing spaces removed.
std::string commentaryText(const char* card);

// A real in the shortest form that reads back exactly, independent of the locale.
std::string shortestReal(double value);

}  // namespace vesperin::fits

/*
 * Writes and parses header cards in the common fixed FITS format, for files from other programs.
 * StandardHeaderWriter appends 80-character cards to one string and finish pads it to whole
 * 2,880-byte blocks. parseCard splits a card into keyword and value text, and numberOf and
 * logicalOf interpret that text. Every written text first passes through printable, so a header
 * holds printable ASCII only.
 */
#include "files/fits_standard_cards.h"

#include <charconv>
#include <cmath>

namespace vesperin::fits {

namespace {

constexpr std::size_t kCard = 80;

std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return out;
}

std::string rightJustified(const std::string& value) {
    // Twenty characters after "= " in columns 9–10 end the value at column 30. Longer values are
    // left as they are.
    return value.size() >= 20 ? value : std::string(20 - value.size(), ' ') + value;
}

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string shortestReal(double value) {
    // Infinity and NaN have no FITS number form, so they are written as 0.0.
    if (!std::isfinite(value)) value = 0.0;
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // On a conversion error the text is empty and gets ".0" below.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    for (char& c : text)
        if (c == 'e') c = 'E';
    // A real must show it is one: 30 is written "30.0".
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

void StandardHeaderWriter::card(std::string_view keyword, std::string_view value, std::string_view comment) {
    std::string c(keyword.substr(0, 8));
    c.resize(8, ' ');
    c += "= ";
    c += value;
    // The " / comment" goes in only while the card is not yet full. resize below cuts whatever
    // passes column 80.
    if (!comment.empty() && c.size() + 3 < kCard) c += " / " + printable(comment);
    c.resize(kCard, ' ');
    header_ += c;
}

void StandardHeaderWriter::logical(std::string_view keyword, bool value, std::string_view comment) {
    card(keyword, rightJustified(value ? "T" : "F"), comment);
}

void StandardHeaderWriter::integer(std::string_view keyword, long long value, std::string_view comment) {
    card(keyword, rightJustified(std::to_string(value)), comment);
}

void StandardHeaderWriter::real(std::string_view keyword, double value, std::string_view comment) {
    card(keyword, rightJustified(shortestReal(value)), comment);
}

void StandardHeaderWriter::text(std::string_view keyword, std::string_view value, std::string_view comment) {
    std::string quoted = "'";
    std::size_t used = 0;
    for (char c : printable(trimmedRight(std::string(value)))) {
        const std::size_t width = c == '\'' ? 2 : 1;
        // A doubled quote counts two, and it is never split: the loop stops before a pair that
        // would pass 68.
        if (used + width > kStringValueChars) break;
        quoted += c == '\'' ? "''" : std::string(1, c);
        used += width;
    }
    // A string value is at least eight characters between its quotes.
    while (used < 8) quoted += ' ', ++used;
    quoted += '\'';
    card(keyword, quoted, comment);
}

void StandardHeaderWriter::commentary(std::string_view keyword, std::string_view text) {
    const std::string clean = printable(text);
    std::size_t at = 0;
    // The do-while writes one card even for empty text. A 150-character text gives three cards,
    // starting at 0, 72 and 144.
    do {
        std::string c(keyword.substr(0, 8));
        c.resize(8, ' ');
        c += clean.substr(at, kCommentaryChars);
        c.resize(kCard, ' ');
        header_ += c;
        at += kCommentaryChars;
    } while (at < clean.size());
}

const std::string& StandardHeaderWriter::finish(int blankBlocks) {
    // The blank blocks go before END, so they lengthen the header without changing the cards
    // before them.
    header_.append(static_cast<std::size_t>(blankBlocks) * kBlockBytes, ' ');
    std::string end = "END";
    end.resize(kCard, ' ');
    header_ += end;
    // Rounds up to a whole block. For example, 40 cards plus END is 3,280 bytes, padded to 5,760.
    header_.resize((header_.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes, ' ');
    return header_;
}

ParsedCard parseCard(const char* card) {
    ParsedCard p;
    p.keyword = trimmedRight(std::string(card, 8));
    // Without "= " in columns 9–10 the card has a keyword only, like HISTORY and COMMENT cards.
    if (card[8] != '=' || card[9] != ' ') return p;
    std::size_t i = 10;
    while (i < kCard && card[i] == ' ') ++i;
    if (i == kCard) return p;
    p.hasValue = true;
    if (card[i] == '\'') {
        p.isString = true;
        // An unterminated string takes everything up to column 80. A doubled quote inside becomes
        // one quote.
        for (++i; i < kCard; ++i) {
            if (card[i] == '\'') {
                if (i + 1 < kCard && card[i + 1] == '\'') {
                    p.value += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            p.value += card[i];
        }
        p.value = trimmedRight(p.value);
        return p;
    }
    const std::size_t start = i;
    while (i < kCard && card[i] != '/' && card[i] != ' ') ++i;
    p.value.assign(card + start, i - start);
    return p;
}

std::optional<double> numberOf(const ParsedCard& card) {
    if (!card.hasValue || card.isString || card.value.empty()) return std::nullopt;
    std::string text = card.value;
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'E';  // a double-precision exponent
    double v = 0;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), v);
    // The whole text must be a finite number. "12abc" or "1E999" gives no value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> logicalOf(const ParsedCard& card) {
    if (!card.hasValue || card.isString) return std::nullopt;
    if (card.value == "T") return true;
    if (card.value == "F") return false;
    return std::nullopt;
}

std::string commentaryText(const char* card) { return trimmedRight(std::string(card + 8, kCard - 8)); }

}  // namespace vesperin::fits

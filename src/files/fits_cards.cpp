#include "files/fits_cards.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesperin::fits {

// "%11.10E" in the C locale, whatever locale the application runs in.
std::string formatReal(double value) {
    char text[48];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 10);
    if (ec != std::errc()) return "0.0000000000E+00";
    std::string s(text, end);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (s.size() < 11) s.insert(0, 11 - s.size(), ' ');
    return s;
}

void blankCard(char* card) { std::memset(card, ' ', kCardChars); }

void fixedCard(char* card, std::string_view text) {
    blankCard(card);
    std::memcpy(card, text.data(), std::min(text.size(), kCardChars));
}

void stringCard(char* card, std::string_view prefix, std::string_view text, std::size_t maxChars) {
    blankCard(card);
    std::memcpy(card, prefix.data(), prefix.size());
    const std::size_t n = std::min({text.size(), maxChars, kCardChars - 1 - prefix.size()});
    std::memcpy(card + prefix.size(), text.data(), n);
    card[prefix.size() + n] = '\'';
}

void fourTextCards(char* cards, std::string_view prefix, std::string_view text) {
    for (std::size_t c = 0; c < 4; ++c) {
        char* card = cards + c * kCardChars;
        blankCard(card);
        std::memcpy(card, prefix.data(), prefix.size());
        const std::size_t from = c * kCardTextChars;
        if (from < text.size())
            std::memcpy(card + kValueStart, text.data() + from, std::min(kCardTextChars, text.size() - from));
        card[kCardChars - 1] = '\'';
    }
}

void realCard(char* card, std::string_view keyword, double value) {
    blankCard(card);
    std::memcpy(card, keyword.data(), keyword.size());
    const std::string text = "    " + formatReal(value);
    std::memcpy(card + keyword.size(), text.data(), std::min(text.size(), kCardChars - keyword.size()));
}

std::string cardValue(const char* card) {
    std::string s(card + kValueStart, kCardChars - kValueStart);
    if (auto q = s.find('\''); q != std::string::npos) s.resize(q);
    // Whatever else a foreign or damaged card holds (NULs, control or 8-bit
    // bytes) would be written into every file made from this one: a header
    // card may hold only printable ASCII.
    std::erase_if(s, [](char c) { return c < ' ' || c > '~'; });
    return s;
}

std::string fourCardsValue(const char* cards) {
    std::string joined;
    for (std::size_t c = 0; c < 4; ++c) {
        std::string t = cardValue(cards + c * kCardChars);
        if (c == 3 && t.size() > 51) t.resize(51);
        joined += t;
    }
    return joined;
}

double realValue(const char* card) {
    // A positive value stands in columns 13 to 28, a negative one runs on into
    // column 29: everything after the "=" is read so that neither is cut.
    const char* p = card + 9;
    const char* end = card + kCardChars;
    while (p < end && *p == ' ') ++p;
    if (p < end && *p == '+') ++p;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(p, end, value);
    (void)ptr;
    // "NAN" and "INF" parse, but are no FITS numbers: read, like any other non-number, as 0.
    return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

}  // namespace vesperin::fits

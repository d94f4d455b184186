/*
 * Builds the LX200 command texts from enums and numbers, and decodes a command body back into an
 * Lx200Command for the simulated mount. Every builder uses the same "#:" plus two letters plus '#'
 * frame, except the coordinate commands, which are cut short of their '#'. Decoding switches on
 * the first letter, then checks the exact length or that parsing reached the end of the body. A
 * body not consumed whole stays Kind::Unknown with its default fields.
 */
#include "telescope/lx200_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vesperin {

namespace {

char lower(GuideDirection d) {
    switch (d) {
        case GuideDirection::North:
            return 'n';
        case GuideDirection::South:
            return 's';
        case GuideDirection::East:
            return 'e';
        case GuideDirection::West:
            return 'w';
    }
    // Reached only for a value outside the four enumerators, and it then sends north.
    return 'n';
}

// The inverse of lower for the four lower-case letters; anything else, upper case included, gives
// nullopt.
std::optional<GuideDirection> fromLower(char c) {
    switch (c) {
        case 'n':
            return GuideDirection::North;
        case 's':
            return GuideDirection::South;
        case 'e':
            return GuideDirection::East;
        case 'w':
            return GuideDirection::West;
        default:
            return std::nullopt;
    }
}

std::string command(char a, char b) { return std::string("#:") + a + b + '#'; }

// Reads an unsigned number at `text[i]`; nullopt when no digit is there.
std::optional<int> number(std::string_view text, std::size_t& i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int v = 0;
    // The loop stops once the value reaches 100000, which keeps it far from int overflow; i is
    // left on the first unread character for the caller's checks.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 100000)
        v = v * 10 + (text[i++] - '0');
    return v;
}

void skipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
}

}  // namespace

std::string rateCommand(Lx200Rate rate) {
    // Indexed by the enum's order, so Slew, Find, Centre and Guide give 'S', 'M', 'C' and 'G'; the
    // letters must follow any reordering of Lx200Rate.
    static constexpr char kLetters[] = {'S', 'M', 'C', 'G'};
    return command('R', kLetters[static_cast<int>(rate)]);
}

std::string moveCommand(GuideDirection direction) { return command('M', lower(direction)); }
std::string stopCommand(GuideDirection direction) { return command('Q', lower(direction)); }
std::string focusSpeedCommand(FocusSpeed speed) { return command('F', speed == FocusSpeed::Fast ? 'F' : 'S'); }
std::string focusDirectionCommand(FocusDirection dir) { return command('F', dir == FocusDirection::In ? '+' : '-'); }

std::string libraryCommand(LibraryKind kind, int number) {
    const char* prefix = kind == LibraryKind::Messier ? "#:LM " : kind == LibraryKind::Star ? "#:LS " : "#:LC ";
    char digits[16];
    // Worked: 110 gives "0110", 12345 gives "2345" and -7 gives "0007", so the number field stays
    // four digits.
    std::snprintf(digits, sizeof digits, "%04d", std::abs(number) % 10000);
    return std::string(prefix) + digits + "#";
}

std::string raCommand(int hours, int minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "#:Sr %02d:%02d.0#", hours % 100, minutes % 100);
    // The formatted "#:Sr 05:35.0#" is thirteen bytes; keeping twelve drops the closing '#'.
    // Values are taken mod 100 to fit the two-digit fields.
    return std::string(text, 12);
}

std::string decCommand(bool negative, int degrees, int minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "#:Sd %c%02d*%02d#", negative ? '-' : '+', std::abs(degrees) % 100,
                  std::abs(minutes) % 100);
    // Likewise "#:Sd -05*27#" is twelve bytes, and the first eleven leave out its '#'.
    return std::string(text, 11);
}

std::string replyText(std::string_view reply) {
    // A reply without a '#' is kept whole and then cut to 33 characters.
    std::string_view text = reply.substr(0, reply.find('#'));
    return std::string(text.substr(0, kReplyTextLimit));
}

Lx200Command decodeLx200(std::string_view body) {
    Lx200Command c;
    // A bare "Q" is the only one-letter body that decodes, and it stops every axis.
    if (body == "Q") {
        c.kind = Lx200Command::Kind::Stop;
        c.allAxes = true;
        return c;
    }
    if (body.size() < 2) return c;
    const char a = body[0], b = body[1];
    std::size_t i = 2;
    switch (a) {
        case 'R':
            // Rate bodies must be exactly two letters, so "RSx" stays Unknown.
            if (body.size() != 2) return c;
            if (b == 'S')
                c.rate = Lx200Rate::Slew;
            else if (b == 'M')
                c.rate = Lx200Rate::Find;
            else if (b == 'C')
                c.rate = Lx200Rate::Centre;
            else if (b == 'G')
                c.rate = Lx200Rate::Guide;
            else
                return c;
            c.kind = Lx200Command::Kind::Rate;
            return c;
        case 'M':
            // "MS" is tested first; since only lower-case letters are directions, the upper-case
            // 'S' never becomes a move.
            if (body == "MS") {
                c.kind = Lx200Command::Kind::Slew;
            } else if (auto d = fromLower(b); d && body.size() == 2) {
                c.kind = Lx200Command::Kind::Move;
                c.direction = *d;
            }
            return c;
        case 'Q':
            if (auto d = fromLower(b); d && body.size() == 2) {
                c.kind = Lx200Command::Kind::Stop;
                c.direction = *d;
            }
            return c;
        case 'F':
            if (body.size() != 2) return c;
            if (b == 'F' || b == 'S') {
                c.kind = Lx200Command::Kind::FocusSpeed;
                c.focusSpeed = b == 'F' ? FocusSpeed::Fast : FocusSpeed::Slow;
            } else if (b == '+' || b == '-') {
                c.kind = Lx200Command::Kind::Focus;
                c.focusDirection = b == '+' ? FocusDirection::In : FocusDirection::Out;
            } else if (b == 'Q') {
                c.kind = Lx200Command::Kind::FocusStop;
            }
            return c;
        case 'L': {
            if (body == "LI") {
                c.kind = Lx200Command::Kind::ObjectInfo;
                return c;
            }
            // Worked: "LM 0110" skips the space, reads 110 and ends at the body's end, giving
            // Messier 110; "LM 11x" fails the end check.
            if (b != 'M' && b != 'C' && b != 'S') return c;
            skipSpaces(body, i);
            auto n = number(body, i);
            if (!n || i != body.size()) return c;
            c.kind = Lx200Command::Kind::SelectObject;
            c.library = b == 'M' ? LibraryKind::Messier : b == 'C' ? LibraryKind::Cngc : LibraryKind::Star;
            c.number = *n;
            return c;
        }
        case 'S': {
            if (b != 'r' && b != 'd') return c;
            skipSpaces(body, i);
            if (b == 'd') {
                // Only the Dec form takes a sign, kept as a flag so that "-00*30" still reads as
                // negative.
                if (i < body.size() && (body[i] == '+' || body[i] == '-')) c.negative = body[i++] == '-';
            }
            auto first = number(body, i);
            // Hours and minutes are parted by ':', degrees and minutes by '*' (or the degree sign).
            if (!first || i >= body.size()) return c;
            // The separator byte is stepped over without checking which character it is.
            ++i;
            auto second = number(body, i);
            if (!second) return c;
            if (b == 'r' && i < body.size() && body[i] == '.') {
                ++i;
                auto t = number(body, i);
                if (!t) return c;
                c.tenths = *t;
            } else if (b == 'r' && i < body.size() && body[i] == ':') {
                ++i;  // the long form's seconds
                auto seconds = number(body, i);
                if (!seconds) return c;
                // The long form's seconds become tenths of a minute: "Sr 05:35:30" gives 30 / 6 =
                // 5 tenths.
                c.tenths = *seconds / 6;
            }
            // A Dec body with a trailing ".x" or ":x" is not consumed above, so it stays Unknown.
            if (i != body.size()) return c;
            c.kind = b == 'r' ? Lx200Command::Kind::SetRa : Lx200Command::Kind::SetDec;
            c.first = *first;
            c.second = *second;
            return c;
        }
        default:
            return c;
    }
}

}  // namespace vesperin

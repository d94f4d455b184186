/*
 * Reads an image from a general FITS file. It walks up to 16 headers in order, each starting on a
 * 2,880-byte block. Every header's cards are parsed and its text keywords gathered into one
 * ForeignFitsText. The first primary or IMAGE unit with axes is chosen. Its BITPIX, axes, size and
 * file length are checked before any pixel is read. Then each row passes through the staging
 * scratch row into the 16-bit staging planes, scaled by BZERO, BSCALE and a format factor, and
 * flipped unless ROWORDER says TOP-DOWN. Each failure returns an image with only `problem` set.
 */
#include "files/fits_standard_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "files/fits_standard_cards.h"

namespace vesperin {

namespace {

using fits::kBlockBytes;
constexpr std::size_t kCard = 80;
constexpr int kMostHdus = 16;
// 500 blocks of 36 cards; a header longer than this is taken as having no END.
constexpr std::size_t kMostHeaderCards = 36 * 500;

struct HduHeader {
    bool primary = false;
    std::string extension;  // XTENSION of an extension
    long long bitpix = 0;
    // -1 marks a missing NAXIS card, which the end of readHeader rejects.
    long long naxis = -1;
    long long axes[4] = {0, 0, 0, 0};
    long long pcount = 0, gcount = 1;
    double bzero = 0.0, bscale = 1.0;
    bool topDown = false;
    std::uint64_t dataStart = 0;
};

// For example, "2024-05-17T21:03:10" gives "2024-05-17". Without a 'T', the first 10 characters
// are kept.
std::string dateOf(const std::string& iso) { return iso.substr(0, std::min<std::size_t>(iso.find('T'), 10)); }
std::string timeOf(const std::string& iso) {
    const auto t = iso.find('T');
    return t == std::string::npos ? std::string() : iso.substr(t + 1, 8);
}

// A text carried on several commentary cards: a card filled to its end goes
// on in the next card; a shorter one ended a line, and a space follows it.
void appendCommentary(std::string& text, const std::string& line, bool& lastFull) {
    // Empty cards add nothing, so blank lines never put double spaces into the text.
    if (line.empty()) return;
    if (!text.empty() && !lastFull) text += ' ';
    text += line;
    // A line of exactly 72 characters filled its card, so the next card joins it without a space.
    lastFull = line.size() == fits::kCommentaryChars;
}

// Reads one header from the reader's position; the text keywords go to `text`.
// Empty when it was read, else the problem.
std::string readHeader(FileReader& in, std::uint64_t start, HduHeader& h, ForeignFitsText& text) {
    char card[kCard];
    std::size_t cards = 0;
    bool ended = false;
    bool historyParted = false, historyFull = false, commentFull = false;
    in.seek(start);
    while (!ended) {
        if (cards == kMostHeaderCards) return "a FITS file whose header does not end";
        if (!in.read(card, kCard))
            return truncatedProblem("a FITS file", in.length(), start + (cards + 1) * kCard) +
                   " (its header has no END)";
        const fits::ParsedCard c = fits::parseCard(card);
        if (cards == 0) {
            // Only the first card decides the unit's kind. It must be SIMPLE = T or an XTENSION.
            h.primary = c.keyword == "SIMPLE";
            if (h.primary && fits::logicalOf(c) != true) return "a file that says it does not conform to FITS";
            if (!h.primary && c.keyword != "XTENSION") return "a FITS file whose extension has no XTENSION";
            if (!h.primary) h.extension = c.value;
        }
        ++cards;
        const std::string& k = c.keyword;
        auto number = fits::numberOf(c);
        if (k == "END")
            ended = true;
        else if (k == "BITPIX" && number)
            h.bitpix = std::llround(*number);
        else if (k == "NAXIS" && number)
            h.naxis = std::llround(*number);
        else if (k.size() == 6 && k.starts_with("NAXIS") && k[5] >= '1' && k[5] <= '4' && number)
            h.axes[k[5] - '1'] = std::llround(*number);
        else if (k == "PCOUNT" && number)
            h.pcount = std::llround(*number);
        else if (k == "GCOUNT" && number)
            h.gcount = std::llround(*number);
        else if (k == "BZERO" && number)
            h.bzero = *number;
        else if (k == "BSCALE" && number)
            h.bscale = *number;
        else if (k == "ROWORDER" && c.isString)
            h.topDown = c.value == "TOP-DOWN";
        else if (k == "OBJECT" && c.isString)
            text.object = c.value;
        else if (k == "TELESCOP" && c.isString)
            text.telescope = c.value;
        else if (k == "INSTRUME" && c.isString)
            text.instrument = c.value;
        else if (k == "OBSERVER" && c.isString)
            text.observer = c.value;
        else if (k == "ORIGIN" && c.isString)
            text.origin = c.value;
        else if (k == "FILTER" && c.isString)
            text.filter = c.value;
        else if (k == "DATE-OBS" && c.isString) {
            text.dateObs = dateOf(c.value);
            if (const std::string t = timeOf(c.value); !t.empty()) text.timeObs = t;
        } else if (k == "TIME-OBS" && c.isString && text.timeObs.empty())
            text.timeObs = c.value.substr(0, 8);
        else if ((k == "EXPTIME" || (k == "EXPOSURE" && !text.exposureSeconds)) && number)
            text.exposureSeconds = number;
        else if (k == "FOCALLEN" && number)
            text.focalLengthInches = *number / 25.4;
        else if (k == "HISTORY") {
            const std::string line = fits::commentaryText(card);
            // HISTORY lines before the first empty HISTORY card become separate steps. After that
            // card, later lines are joined into one history text.
            if (line.empty() && !historyParted)
                historyParted = true;
            else if (!historyParted)
                text.steps.push_back(line);
            else
                appendCommentary(text.history, line, historyFull);
        } else if (k == "COMMENT") {
            appendCommentary(text.comment, fits::commentaryText(card), commentFull);
        }
    }
    // Data starts at the next block boundary after the cards. For example, 40 cards take 3,200
    // bytes, so data starts at 5,760 past `start`.
    h.dataStart = start + (cards * kCard + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    if (h.naxis < 0 || h.naxis > 999) return "a FITS file without a valid NAXIS";
    return {};
}

std::uint64_t dataBytes(const HduHeader& h) {
    if (h.naxis == 0) return 0;
    // Bytes per sample times the first four axes, times GCOUNT (at least 1), plus PCOUNT. For
    // example, 16-bit 100 × 50 gives 10,000 bytes.
    std::uint64_t n = static_cast<std::uint64_t>(std::llabs(h.bitpix) / 8);
    for (long long a = 0; a < std::min<long long>(h.naxis, 4); ++a)
        n *= static_cast<std::uint64_t>(std::max(0LL, h.axes[a]));
    return n * static_cast<std::uint64_t>(std::max(1LL, h.gcount)) +
           static_cast<std::uint64_t>(std::max(0LL, h.pcount));
}

// Samples are big-endian. 8-bit samples are unsigned, 16- and 32-bit ones are signed, and the
// default case reads an IEEE double, reached here only for BITPIX -64.
double sampleAt(const std::uint8_t* p, long long bitpix) {
    switch (bitpix) {
        case 8:
            return p[0];
        case 16:
            return static_cast<std::int16_t>((p[0] << 8) | p[1]);
        case 32:
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) |
                                             p[3]);
        case -32:
            return std::bit_cast<float>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(p[0]) << 24) |
                                                                   (p[1] << 16) | (p[2] << 8) | p[3]));
        default: {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
            return std::bit_cast<double>(bits);
        }
    }
}

std::uint16_t toSixteenBits(double v) {
    // NaN and values at or below zero become 0, values of 65535 or more are clamped, and the rest
    // are rounded.
    if (std::isnan(v) || v <= 0) return 0;
    if (v >= 65535) return 65535;
    return static_cast<std::uint16_t>(std::lround(v));
}

}  // namespace

ForeignImage readStandardFits(FileReader& in, const ForeignStaging& staging) {
    ForeignImage image;
    image.format = ForeignFormat::Fits;
    ForeignFitsText text;
    HduHeader h;
    std::uint64_t start = 0;
    bool found = false;
    // Text keywords from every header read go into `text`, including units that are skipped.
    for (int hdu = 0; hdu < kMostHdus && start < in.length(); ++hdu) {
        h = HduHeader{};
        if (std::string problem = readHeader(in, start, h, text); !problem.empty()) {
            image.problem = problem;
            return image;
        }
        const bool isImage = h.primary || h.extension == "IMAGE";
        if (isImage && h.naxis > 0) {
            found = true;
            break;
        }
        // The next header begins after this unit's data, rounded up to a whole block.
        start = h.dataStart + (dataBytes(h) + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    }
    if (!found) {
        image.problem = "a FITS file without an image";
        return image;
    }
    const long long bitpix = h.bitpix;
    if (bitpix != 8 && bitpix != 16 && bitpix != 32 && bitpix != -32 && bitpix != -64) {
        image.problem = "a FITS image with BITPIX " + std::to_string(bitpix) +
                        "; 8, 16 and 32-bit integers and 32 and 64-bit floats can be read";
        return image;
    }
    // A two-axis image is one plane. A third axis must count 1 or 3 planes.
    const long long planes = h.naxis >= 3 ? h.axes[2] : 1;
    if (h.naxis > 3 || (planes != 1 && planes != 3)) {
        image.problem = "a FITS image of " + std::to_string(h.naxis) + " axes (" + std::to_string(planes) +
                        " planes); a plane, or a cube of three colour planes, can be read";
        return image;
    }
    const std::string what = planes == 3 ? "a FITS colour cube" : "a FITS image";
    if (std::string problem = sizeProblem(what, h.axes[0], h.axes[1]); !problem.empty()) {
        image.problem = problem;
        return image;
    }
    // The whole data block must be in the file before any pixel is read.
    const std::uint64_t needed = h.dataStart + dataBytes(h);
    if (needed > in.length()) {
        image.problem = truncatedProblem(what, in.length(), needed);
        return image;
    }

    const int width = static_cast<int>(h.axes[0]), height = static_cast<int>(h.axes[1]);
    const std::size_t bytes = static_cast<std::size_t>(std::llabs(bitpix) / 8);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    // The staging scratch area must hold one row, width × sample bytes.
    std::uint8_t* row = staging.scratch;
    const auto totalRows = static_cast<int>(planes) * height;

    // Floats from 0 to 1 are spread over 16 bits: the largest value tells.
    double scale = bitpix == 8 ? 257.0 : 1.0;
    // A first pass over all rows finds the largest finite scaled float. If it is at most 1, the
    // data is taken as 0-to-1 and multiplied by 65535, so 0.5 becomes 32768.
    if (bitpix < 0) {
        double largest = 0;
        in.seek(h.dataStart);
        for (int r = 0; r < totalRows; ++r) {
            if (!in.read(row, rowBytes)) {
                image.problem = truncatedProblem(what, in.length(), needed);
                return image;
            }
            for (int x = 0; x < width; ++x) {
                const double v = h.bzero + h.bscale * sampleAt(row + static_cast<std::size_t>(x) * bytes, bitpix);
                if (std::isfinite(v)) largest = std::max(largest, v);
            }
        }
        if (largest <= 1.0) scale = 65535.0;
    }
    // Rewinds to the data start, since the float pass moved the reader to the end of the data.
    in.seek(h.dataStart);
    for (int p = 0; p < planes; ++p)
        for (int r = 0; r < height; ++r) {
            if (!in.read(row, rowBytes)) {
                image.problem = truncatedProblem(what, in.length(), needed);
                return image;
            }
            // Unless ROWORDER is TOP-DOWN, the first row read goes to the last row of its plane.
            const int y = h.topDown ? r : height - 1 - r;
            std::uint16_t* out = staging.planes[static_cast<std::size_t>(p)] + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = toSixteenBits(
                    (h.bzero + h.bscale * sampleAt(row + static_cast<std::size_t>(x) * bytes, bitpix)) * scale);
        }
    image.width = width;
    image.height = height;
    image.channels = static_cast<int>(planes);
    image.fitsText = std::move(text);
    return image;
}

}  // namespace vesperin

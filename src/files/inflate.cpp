/*
 * Decodes a zlib stream block by block. inflateZlib checks the two-byte header, then for each
 * block calls stored, codes with fixed tables built once, or dynamic, which reads its tables
 * before calling codes. Input comes from the caller's source into input_, and bits takes it
 * least-significant first through a 64-bit buffer. Output goes through put into the ring window_,
 * and flush hands the unflushed span to the sink. Failures set truncated_, damaged_ or stopped_,
 * and the result reports them in the order stopped, damaged, truncated.
 */
#include "files/inflate.h"

#include <algorithm>

namespace vesperin {

namespace {

// The mask works because kInflateWindowBytes is 65536, a power of two, so written_ & kMask is the
// ring position.
constexpr std::uint64_t kMask = kInflateWindowBytes - 1;
// This is the farthest a back-reference may reach. In a 64 KiB ring, up to 32 KiB of unflushed
// bytes can be added before this history would be overwritten.
constexpr std::uint64_t kHistory = 32768;

// These are the base lengths and extra bits of length symbols 257 to 285. For example, symbol 265
// is index 8: base 11 with one extra bit, so lengths 11 to 12.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance code d covers kDistanceBase[d] up to kDistanceBase[d] + 2^kDistanceExtra[d] - 1. Code
// 29 reaches 24577 + 8191 = 32768, the whole history.
constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths of the code-length code.
constexpr std::uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

}  // namespace

Inflater::Inflater(std::uint8_t* window, std::uint8_t* input, std::size_t inputBytes)
    : window_(window), input_(input), inputBytes_(inputBytes) {}

// The source is asked for more only when input_ is used up. A zero-length read marks truncation
// and returns -1, and each later call asks the source again.
int Inflater::byte() {
    if (inPos_ == inLen_) {
        inLen_ = (*source_)(input_, inputBytes_);
        inPos_ = 0;
        if (inLen_ == 0) {
            truncated_ = true;
            return -1;
        }
    }
    return input_[inPos_++];
}

// Bytes are placed above the bits already held. On truncation it returns 0, so callers must test
// truncated_. Callers ask for at most 16 bits, which keeps the mask shift in range.
std::uint32_t Inflater::bits(int n) {
    while (bitCount_ < n) {
        const int b = byte();
        if (b < 0) return 0;
        bitBuffer_ |= static_cast<std::uint64_t>(b) << bitCount_;
        bitCount_ += 8;
    }
    const auto v = static_cast<std::uint32_t>(bitBuffer_ & ((1u << n) - 1));
    bitBuffer_ >>= n;
    bitCount_ -= n;
    return v;
}

// A span that wraps past the end of the ring is sent in two pieces. For example, ring offset 60000
// with 10000 pending gives 5536 bytes, then 4464 from offset 0. A refused piece sets stopped_, and
// flushed_ stays before it.
bool Inflater::flush() {
    while (flushed_ < written_) {
        const std::uint64_t at = flushed_ & kMask;
        const std::size_t n = static_cast<std::size_t>(std::min(written_ - flushed_, kInflateWindowBytes - at));
        if (!(*sink_)(window_ + at, n)) {
            stopped_ = true;
            return false;
        }
        flushed_ += n;
    }
    return true;
}

bool Inflater::put(std::uint8_t b) {
    window_[written_ & kMask] = b;
    ++written_;
    // Half the window is kept as history; the rest is handed on before it is overwritten.
    return written_ - flushed_ < kHistory || flush();
}

// Counts codes per length, then checks that they fit: left doubles at each length and loses the
// codes used, and a negative value means too many. An incomplete set is accepted. Symbols are then
// listed by length, and within a length by value, which is canonical order.
bool Inflater::buildHuffman(Huffman& h, const std::uint8_t* lengths, int n) {
    std::fill(std::begin(h.count), std::end(h.count), 0);
    for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
    if (h.count[0] == n) return true;  // no codes: only an error if one is used
    int left = 1;
    for (int len = 1; len < 16; ++len) {
        left = 2 * left - h.count[len];
        if (left < 0) return false;  // more codes than the lengths allow
    }
    std::uint16_t offsets[16];
    offsets[1] = 0;
    for (int len = 1; len < 15; ++len) offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + h.count[len]);
    for (int s = 0; s < n; ++s)
        if (lengths[s]) h.symbol[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    return true;
}

// Canonical codes are read a bit at a time, first bit the code's highest.
int Inflater::decode(const Huffman& h) {
    // first is the first code of the current length and index is the slot of its first symbol. For
    // example, with lengths {1,2,2} for A, B and C, bit 0 gives A, and bits 1 then 0 give code 2 =
    // first, so B.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
        code |= static_cast<int>(bits(1));
        if (truncated_) return -1;
        const int count = h.count[len];
        if (code - first < count) return h.symbol[index + code - first];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    // Fifteen bits with no match means the code is not in the table.
    damaged_ = true;
    return -1;
}

// Literals go straight to the window, 256 ends the block, and 257 to 285 give a length followed by
// a distance code.
bool Inflater::codes(const Huffman& lengths, const Huffman& distances) {
    for (;;) {
        int symbol = decode(lengths);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (!put(static_cast<std::uint8_t>(symbol))) return false;
            continue;
        }
        if (symbol == 256) return true;
        symbol -= 257;
        if (symbol >= 29) {
            damaged_ = true;
            return false;
        }
        const std::uint32_t length = kLengthBase[symbol] + bits(kLengthExtra[symbol]);
        const int d = decode(distances);
        if (d < 0 || d >= 30) {
            damaged_ = damaged_ || d >= 30;
            return false;
        }
        const std::uint32_t distance = kDistanceBase[d] + bits(kDistanceExtra[d]);
        if (truncated_) return false;
        // A reference before the stream's first byte, or further back than the kept history,
        // cannot be resolved.
        if (distance > written_ || distance > kHistory) {
            damaged_ = true;
            return false;
        }
        // The copy goes byte by byte so an overlapping reference repeats fresh output: distance 1
        // with length 5 writes the last byte five more times.
        for (std::uint32_t i = 0; i < length; ++i)
            if (!put(window_[(written_ - distance) & kMask])) return false;
    }
}

bool Inflater::stored() {
    bitBuffer_ = 0;  // the rest of the current byte is skipped
    bitCount_ = 0;
    const std::uint32_t length = bits(16), complement = bits(16);
    if (truncated_) return false;
    // LEN must be the one's complement of NLEN; a length of 5 needs 0xFFFA.
    if ((length ^ 0xFFFF) != complement) {
        damaged_ = true;
        return false;
    }
    // Stored bytes are taken through byte() directly, since the bit buffer was just emptied.
    for (std::uint32_t i = 0; i < length; ++i) {
        const int b = byte();
        if (b < 0 || !put(static_cast<std::uint8_t>(b))) return false;
    }
    return true;
}

// The header allows 257 to 288 literal codes (over 286 rejected), 1 to 32 distance codes (over 30
// rejected) and 4 to 19 code-length codes.
bool Inflater::dynamic() {
    const int literals = static_cast<int>(bits(5)) + 257, distanceCodes = static_cast<int>(bits(5)) + 1;
    const int lengthCodes = static_cast<int>(bits(4)) + 4;
    if (truncated_) return false;
    if (literals > 286 || distanceCodes > 30) {
        damaged_ = true;
        return false;
    }
    // The array covers at most 286 + 30 = 316 lengths. Code-length codes the block leaves out stay
    // 0.
    std::uint8_t lengths[320] = {};
    for (int i = 0; i < lengthCodes; ++i) lengths[kLengthOrder[i]] = static_cast<std::uint8_t>(bits(3));
    Huffman lengthCode, literalCode, distanceCode;
    if (!buildHuffman(lengthCode, lengths, 19)) {
        damaged_ = true;
        return false;
    }
    // The array is cleared and reused: literal lengths first, then distance lengths from index
    // literals, so a run may cross from one into the other.
    std::fill(std::begin(lengths), std::end(lengths), 0);
    for (int i = 0; i < literals + distanceCodes;) {
        const int symbol = decode(lengthCode);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
        // writes 11 to 138 zeros; for example, 18 with extra bits 5 gives 16 zeros.
        std::uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (i == 0) {
                damaged_ = true;
                return false;
            }
            repeated = lengths[i - 1];
            times = 3 + static_cast<int>(bits(2));
        } else if (symbol == 17) {
            times = 3 + static_cast<int>(bits(3));
        } else {
            times = 11 + static_cast<int>(bits(7));
        }
        if (i + times > literals + distanceCodes) {
            damaged_ = true;
            return false;
        }
        while (times--) lengths[i++] = repeated;
    }
    // Symbol 256 must have a code, or the block could never end.
    if (lengths[256] == 0 || !buildHuffman(literalCode, lengths, literals) ||
        !buildHuffman(distanceCode, lengths + literals, distanceCodes)) {
        damaged_ = true;
        return false;
    }
    return codes(literalCode, distanceCode);
}

InflateResult Inflater::inflateZlib(const Source& source, const Sink& sink) {
    source_ = &source;
    sink_ = &sink;
    // The CMF and FLG bytes are read through the same bit reader that later reads the blocks.
    const std::uint32_t cmf = bits(8), flags = bits(8);
    if (truncated_) return InflateResult::Truncated;
    // Deflate, a window of at most 32 KiB, no preset dictionary, the check bits right.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flags & 0x20) || ((cmf << 8) | flags) % 31 != 0)
        return InflateResult::Damaged;
    Huffman fixedLiterals, fixedDistances;
    // The fixed tables are built the first time a fixed block appears and reused by later ones.
    bool fixedBuilt = false;
    for (bool last = false; !last;) {
        last = bits(1) != 0;
        const std::uint32_t type = bits(2);
        bool ok = false;
        if (truncated_) break;
        if (type == 0) {
            ok = stored();
        } else if (type == 1) {
            if (!fixedBuilt) {
                std::uint8_t lengths[288];
                // Fixed lengths are 8 bits for literals 0 to 143, 9 for 144 to 255, 7 for 256 to
                // 279 and 8 for 280 to 287. All 30 distances are 5 bits.
                std::fill(lengths, lengths + 144, 8);
                std::fill(lengths + 144, lengths + 256, 9);
                std::fill(lengths + 256, lengths + 280, 7);
                std::fill(lengths + 280, lengths + 288, 8);
                buildHuffman(fixedLiterals, lengths, 288);
                std::fill(lengths, lengths + 30, 5);
                buildHuffman(fixedDistances, lengths, 30);
                fixedBuilt = true;
            }
            ok = codes(fixedLiterals, fixedDistances);
        } else if (type == 2) {
            ok = dynamic();
        } else {
            damaged_ = true;
        }
        if (!ok) break;
    }
    // The remaining unflushed bytes reach the sink only after a clean end.
    if (!stopped_ && !damaged_ && !truncated_) flush();
    if (stopped_) return InflateResult::Stopped;
    if (damaged_) return InflateResult::Damaged;
    if (truncated_) return InflateResult::Truncated;
    return InflateResult::Done;
}

}  // namespace vesperin

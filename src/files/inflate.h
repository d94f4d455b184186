#pragma once
// Inflate: the deflate format of zlib streams, as PNG holds its pixels.
// Streaming: the compressed bytes come from a source, the decompressed bytes
// go to a sink through the 32 KiB history window, in buffers the caller
// provides; nothing is allocated.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vesperin {

inline constexpr std::size_t kInflateWindowBytes = 65536;

enum class InflateResult { Done, Damaged, Truncated, Stopped };

class Inflater {
public:
    // Fills `buffer` with up to `room` compressed bytes; 0 at the end.
    using Source = std::function<std::size_t(std::uint8_t* buffer, std::size_t room)>;
    // Takes decompressed bytes; false stops the inflation.
    using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t n)>;

    // window: kInflateWindowBytes bytes; input: a buffer for the source's chunks.
    Inflater(std::uint8_t* window, std::uint8_t* input, std::size_t inputBytes);
    // A zlib stream: its two-byte header, then the deflate blocks.
    InflateResult inflateZlib(const Source& source, const Sink& sink);

private:
    struct Huffman {
        std::uint16_t count[16];
        std::uint16_t symbol[288];
    };
    bool buildHuffman(Huffman& h, const std::uint8_t* lengths, int n);
    int decode(const Huffman& h);
    std::uint32_t bits(int n);
    int byte();
    bool put(std::uint8_t b);
    bool flush();
    bool codes(const Huffman& lengths, const Huffman& distances);
    bool stored();
    bool dynamic();

    std::uint8_t* window_;
    std::uint8_t* input_;
    std::size_t inputBytes_;
    std::size_t inPos_ = 0, inLen_ = 0;
    const Source* source_ = nullptr;
    const Sink* sink_ = nullptr;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::uint64_t written_ = 0, flushed_ = 0;
    bool truncated_ = false, damaged_ = false, stopped_ = false;
};

}  // namespace vesperin

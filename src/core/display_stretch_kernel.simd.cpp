// The display path's byte loops for one vector width (compiled once per
// instruction set, see core/simd_kernels.h).

#include "core/display_stretch_kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

constexpr std::size_t kVectorBytes = VESPERIN_SIMD_BYTES;

using Bytes = std::uint8_t __attribute__((vector_size(kVectorBytes)));
using Words = std::uint16_t __attribute__((vector_size(2 * kVectorBytes)));

[[gnu::always_inline]] inline Bytes loadBytes(const std::uint8_t* p) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The plain rule for the tail of a frame, eight bytes to a word elsewhere: a
// plain byte loop is turned by the compiler into a slow byte-by-byte vector
// build.
void mapBytesByWords(std::uint8_t* bytes, std::size_t n, const std::uint8_t* map) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        std::uint64_t r = 0;
        for (int k = 0; k < 8; ++k) r |= std::uint64_t{map[(w >> (8 * k)) & 0xFF]} << (8 * k);
        std::memcpy(bytes + i, &r, 8);
    }
    for (; i < n; ++i) bytes[i] = map[bytes[i]];
}

}  // namespace

void reduceToHighBytes(const std::uint16_t* raw, std::uint8_t* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + kVectorBytes <= n; i += kVectorBytes) {
        Words w;
        std::memcpy(&w, raw + i, sizeof w);
        const Bytes b = __builtin_convertvector(w >> 8, Bytes);
        std::memcpy(out + i, &b, sizeof b);
    }
    for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(raw[i] >> 8);
}

::vesperin::DisplayRange scanDisplayBytes(const std::uint8_t* bytes, std::size_t n) {
    // The maximum below 253 is the maximum with 253..255 counted as 0; the
    // minimum of at least 1 is the minimum of v - 1 with 0 wrapping to 255.
    Bytes top = {}, low = top - 1;
    std::size_t i = 0;
    for (; i + kVectorBytes <= n; i += kVectorBytes) {
        const Bytes v = loadBytes(bytes + i);
        const Bytes kept = v & reinterpret_cast<Bytes>(v < 253);
        top = top > kept ? top : kept;
        const Bytes wrapped = v - 1;
        low = low < wrapped ? low : wrapped;
    }
    std::uint8_t maximum = 0, wrappedMinimum = 255;
    for (std::size_t k = 0; k < kVectorBytes; ++k) {
        if (top[k] > maximum) maximum = top[k];
        if (low[k] < wrappedMinimum) wrappedMinimum = low[k];
    }
    for (; i < n; ++i) {
        if (bytes[i] < 253 && bytes[i] > maximum) maximum = bytes[i];
        const auto wrapped = static_cast<std::uint8_t>(bytes[i] - 1);
        if (wrapped < wrappedMinimum) wrappedMinimum = wrapped;
    }
    return {maximum, static_cast<std::uint8_t>(wrappedMinimum == 255 ? 255 : wrappedMinimum + 1)};
}

// The 256-entry map as sixteen 16-byte pieces looked up by the low nibble
// (pshufb), the piece chosen by the high nibble's bits in a tree of blends.
void mapDisplayBytes(std::uint8_t* bytes, std::size_t n, const std::uint8_t* map) {
    std::size_t i = 0;
#if defined(__AVX512BW__)
    __m512i piece[16];
    for (int h = 0; h < 16; ++h) {
        std::uint8_t repeated[64];
        for (int lane = 0; lane < 4; ++lane) std::memcpy(repeated + 16 * lane, map + 16 * h, 16);
        piece[h] = _mm512_loadu_si512(repeated);
    }
    const __m512i lowNibble = _mm512_set1_epi8(0x0F);
    for (; i + 64 <= n; i += 64) {
        const __m512i v = _mm512_loadu_si512(bytes + i);
        const __m512i lo = _mm512_and_si512(v, lowNibble);
        const __mmask64 b4 = _mm512_test_epi8_mask(v, _mm512_set1_epi8(0x10));
        const __mmask64 b5 = _mm512_test_epi8_mask(v, _mm512_set1_epi8(0x20));
        const __mmask64 b6 = _mm512_test_epi8_mask(v, _mm512_set1_epi8(0x40));
        const __mmask64 b7 = _mm512_movepi8_mask(v);
        __m512i r[8];
        for (int j = 0; j < 8; ++j)
            r[j] = _mm512_mask_shuffle_epi8(_mm512_shuffle_epi8(piece[2 * j], lo), b4, piece[2 * j + 1], lo);
        for (int j = 0; j < 4; ++j) r[j] = _mm512_mask_blend_epi8(b5, r[2 * j], r[2 * j + 1]);
        for (int j = 0; j < 2; ++j) r[j] = _mm512_mask_blend_epi8(b6, r[2 * j], r[2 * j + 1]);
        _mm512_storeu_si512(bytes + i, _mm512_mask_blend_epi8(b7, r[0], r[1]));
    }
#elif defined(__AVX2__)
    __m256i piece[16];
    for (int h = 0; h < 16; ++h)
        piece[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * h)));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i lo = _mm256_and_si256(v, lowNibble);
        // Each nibble bit moved to its byte's top bit, which is what the blend reads.
        const __m256i b4 = _mm256_slli_epi16(v, 3), b5 = _mm256_slli_epi16(v, 2), b6 = _mm256_slli_epi16(v, 1);
        __m256i r[8];
        for (int j = 0; j < 8; ++j)
            r[j] = _mm256_blendv_epi8(_mm256_shuffle_epi8(piece[2 * j], lo), _mm256_shuffle_epi8(piece[2 * j + 1], lo),
                                      b4);
        for (int j = 0; j < 4; ++j) r[j] = _mm256_blendv_epi8(r[2 * j], r[2 * j + 1], b5);
        for (int j = 0; j < 2; ++j) r[j] = _mm256_blendv_epi8(r[2 * j], r[2 * j + 1], b6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm256_blendv_epi8(r[0], r[1], v));
    }
#endif
    mapBytesByWords(bytes + i, n - i, map);
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS

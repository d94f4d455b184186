#include "processing/contrast_stretch_kernel.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vesperin {

namespace {

constexpr std::size_t kHalfEntries = 32768;

#ifdef __SSE2__
// Eight lookups gathered into one vector. The indices are read from memory
// two at a time as 16-bit loads and six from two 64-bit words, which balances
// the load ports against the integer units; every table read folds into the
// insert that takes it. Wider sets gather no faster (no 16-bit gather exists),
// so the baseline code serves every processor.
[[gnu::always_inline]] inline __m128i lookUpEight(const std::uint16_t* p, const std::uint16_t* table) {
    std::uint64_t w0, w1;
    std::memcpy(&w0, p, 8);
    std::memcpy(&w1, p + 4, 8);
    __m128i r = _mm_cvtsi32_si128(table[w0 & 0xFFFF]);
    r = _mm_insert_epi16(r, table[p[1]], 1);
    r = _mm_insert_epi16(r, table[(w0 >> 32) & 0xFFFF], 2);
    r = _mm_insert_epi16(r, table[w0 >> 48], 3);
    r = _mm_insert_epi16(r, table[w1 & 0xFFFF], 4);
    r = _mm_insert_epi16(r, table[p[5]], 5);
    r = _mm_insert_epi16(r, table[(w1 >> 32) & 0xFFFF], 6);
    r = _mm_insert_epi16(r, table[w1 >> 48], 7);
    return r;
}
#endif

}  // namespace

void expandStretchTable(const std::uint16_t* half, std::uint16_t* final) {
#ifdef __SSE2__
    for (std::size_t i = 0; i < kHalfEntries; i += 8) {
        __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(half + i));
        h = _mm_add_epi16(h, h);  // wraps, as the 16-bit store of 2 x entry does
        _mm_storeu_si128(reinterpret_cast<__m128i*>(final + 2 * i), _mm_unpacklo_epi16(h, h));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(final + 2 * i + 8), _mm_unpackhi_epi16(h, h));
    }
#else
    for (std::size_t i = 0; i < kHalfEntries; ++i)
        final[2 * i] = final[2 * i + 1] = static_cast<std::uint16_t>(2u * half[i]);
#endif
}

void stretchPixels(std::uint16_t* __restrict pixels, std::uint16_t* __restrict undo, std::size_t n,
                   const std::uint16_t* __restrict final) {
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(undo + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(undo + i + 8), b);
        const __m128i x = lookUpEight(pixels + i, final);
        const __m128i y = lookUpEight(pixels + i + 8, final);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 8), y);
    }
#endif
    for (; i < n; ++i) {
        undo[i] = pixels[i];
        pixels[i] = final[pixels[i]];
    }
}

}  // namespace vesperin

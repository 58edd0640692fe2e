#pragma once
// Where the quotes, and the delimiters and line feeds, are in 64 bytes, a
// bit for each byte (bit i: byte i). The SSE2 form (every x86-64 processor
// has it) and the portable one give the same masks; a test holds them equal.
#include <cstdint>

#include "cli/Words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

struct ByteMasks {
    std::uint64_t quotes = 0;
    std::uint64_t breaks = 0; // the delimiters and the line feeds
    // For UTF-8 only: the bytes from 0x80, the second bytes (0x80 to 0xBF)
    // and the first bytes of two-byte characters (0xC2 to 0xDF).
    std::uint64_t high = 0, seconds = 0, leads = 0;
};

// Eight bytes at a time in plain integers: the top bit of each byte that
// equals the pattern's, gathered into eight bits.
template <bool utf8>
inline ByteMasks ClassifyPortable(const unsigned char* p, unsigned char delimiter) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    // Exact, no borrow between bytes: 0x80 where the byte of x is zero.
    auto zeros = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    // The top bits of the eight bytes into the eight low bits, in byte order.
    auto gather = [](std::uint64_t high) { return ((high >> 7) * 0x0102040810204080u) >> 56; };
    ByteMasks m;
    for (unsigned k = 0; k < 8; ++k) {
        const auto w = LoadText<std::uint64_t>(p + 8 * k);
        m.quotes |= gather(zeros(w ^ (kOnes * '"'))) << (8 * k);
        m.breaks |= gather(zeros(w ^ (kOnes * delimiter)) | zeros(w ^ (kOnes * '\n'))) << (8 * k);
        if constexpr (!utf8)
            continue;
        m.high |= gather(w & ~kLow7) << (8 * k);
        m.seconds |= gather(zeros((w & (kOnes * 0xC0)) ^ (kOnes * 0x80))) << (8 * k);
        m.leads |= gather(zeros((w & (kOnes * 0xE0)) ^ (kOnes * 0xC0)) & ~zeros((w & (kOnes * 0xFE)) ^ (kOnes * 0xC0)))
                   << (8 * k);
    }
    return m;
}

#if defined(__SSE2__)
// The four 16-bit masks of a byte test on the four vectors, as one.
template <typename Test>
inline std::uint64_t Mask64(const __m128i (&v)[4], Test test) noexcept {
    auto bits = [&](int k) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(test(v[k]))));
    };
    return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
}
#endif

// utf8: the masks for UTF-8 as well.
template <bool utf8>
[[gnu::always_inline]] inline ByteMasks Classify(const unsigned char* p, unsigned char delimiter) noexcept {
#if defined(__SSE2__)
    const __m128i v[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48))};
    const __m128i quote = _mm_set1_epi8('"'), delim = _mm_set1_epi8(static_cast<char>(delimiter)),
                  lineEnd = _mm_set1_epi8('\n');
    ByteMasks m;
    m.quotes = Mask64(v, [&](__m128i x) { return _mm_cmpeq_epi8(x, quote); });
    m.breaks = Mask64(v, [&](__m128i x) { return _mm_or_si128(_mm_cmpeq_epi8(x, delim), _mm_cmpeq_epi8(x, lineEnd)); });
    if constexpr (utf8) {
        // As signed bytes, 0x80..0xBF are -128..-65 and 0xC2..0xDF are -62..-33.
        const __m128i belowC0 = _mm_set1_epi8(-64), aboveC1 = _mm_set1_epi8(-63), belowE0 = _mm_set1_epi8(-32);
        m.high = Mask64(v, [](__m128i x) { return x; });
        m.seconds = Mask64(v, [&](__m128i x) { return _mm_cmplt_epi8(x, belowC0); });
        m.leads = Mask64(v, [&](__m128i x) { return _mm_and_si128(_mm_cmpgt_epi8(x, aboveC1), _mm_cmplt_epi8(x, belowE0)); });
    }
    return m;
#else
    return ClassifyPortable<utf8>(p, delimiter);
#endif
}

// Bit i: the parity of the set bits 0..i (inside quotes after byte i, for
// the quotes' mask).
inline std::uint64_t PrefixXor(std::uint64_t x) noexcept {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

} // namespace cli

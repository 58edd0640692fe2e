#pragma once
// Bytes of text read as one integer, four or eight at a time.
#include <bit>
#include <cstdint>
#include <cstring>

namespace cli {

// Four or eight bytes in text order, the first in the lowest, on either byte
// order.
template <class Word>
inline Word LoadText(const unsigned char* p) noexcept {
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
    Word bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof bytes == 8)
            bytes = __builtin_bswap64(bytes);
        else
            bytes = __builtin_bswap32(bytes);
    }
    return bytes;
}

} // namespace cli

#include "cli/Catalogue.h"

#include <cstdint>
#include <cstring>

namespace cli {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

// A 32-bit number of the file, in its byte order.
std::uint32_t Word(std::string_view bytes, std::size_t at, bool swapped) {
    std::uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    return swapped ? __builtin_bswap32(w) : w;
}

} // namespace

Catalogue::Catalogue(std::string_view bytes) {
    if (bytes.size() < 20)
        return;
    const std::uint32_t magic = Word(bytes, 0, false);
    const bool swapped = magic != kMagic;
    if (swapped && magic != __builtin_bswap32(kMagic))
        return;
    const std::uint32_t count = Word(bytes, 8, swapped);
    const std::uint32_t originals = Word(bytes, 12, swapped);
    const std::uint32_t translations = Word(bytes, 16, swapped);
    // A string: its length and offset in the table; it must lie in the file
    // and end with a NUL.
    auto text = [&](std::uint32_t table, std::uint32_t i, std::string_view& out) {
        const std::uint64_t entry = std::uint64_t{table} + 8 * std::uint64_t{i};
        if (entry + 8 > bytes.size())
            return false;
        const std::uint32_t length = Word(bytes, entry, swapped);
        const std::uint32_t offset = Word(bytes, entry + 4, swapped);
        if (std::uint64_t{offset} + length >= bytes.size() || bytes[offset + length] != '\0')
            return false;
        out = bytes.substr(offset, length);
        return true;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!text(originals, i, original) || !text(translations, i, translation)) {
            texts_.clear();
            return;
        }
        if (!original.empty() && !translation.empty()) // the empty message holds the header
            texts_.emplace(original, translation.data());
    }
}

const char* Catalogue::Translate(const char* message) const {
    const auto found = texts_.find(message);
    return found != texts_.end() ? found->second : message;
}

} // namespace cli

/*
 * Turns payroll text between UTF-8 and two Windows code pages, guesses a file's encoding from its
 * first bytes, and folds header names for comparison. Both directions of conversion share the two
 * 128-entry tables: decoding indexes them by byte minus 0x80, encoding searches them for the code
 * point. Detection rests on the UTF-8 prefix check, which in turn steps through the text by
 * character lengths. The functions keep no state between calls, and those that convert append to
 * the caller's string without clearing it.
 */
#include "cli/Encoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "cli/Words.h"

namespace cli {

namespace {

// Code points of bytes 0x80 to 0xFF, from Python's cp1252 and cp1256 codecs;
// the five bytes that Windows-1252 leaves undefined map to the C1 control of
// the same number, as Windows' own conversion does.
constexpr char16_t kWindows1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
constexpr char16_t kWindows1256[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Anything but Windows-1256 gets the 1252 table, UTF-8 included, so callers must deal with UTF-8
// before asking. The result is indexed by byte minus 0x80.
const char16_t* HighHalf(Encoding encoding) noexcept {
    return encoding == Encoding::Windows1256 ? kWindows1256 : kWindows1252;
}

// Three bytes are the longest form written, which is enough for the tables' 16-bit entries: 0x20AC
// becomes E2 82 AC. A code point above U+FFFF would need a fourth byte and must not be passed.
void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

const char* EncodingName(Encoding encoding) noexcept {
    switch (encoding) {
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Windows1252: return "Windows-1252";
    case Encoding::Windows1256: return "Windows-1256";
    }
    // A value that is none of the three enumerators ends here, with an empty string rather than a
    // null pointer.
    return "";
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Given both ends, std::equal also compares the lengths, so "utf" does not match "utf8".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<Encoding> EncodingFromName(std::string_view name) noexcept {
    for (std::string_view n : {"utf-8", "utf8"})
        if (EqualIgnoringAsciiCase(name, n))
            return Encoding::Utf8;
    for (std::string_view n : {"windows-1252", "cp1252", "1252"})
        if (EqualIgnoringAsciiCase(name, n))
            return Encoding::Windows1252;
    for (std::string_view n : {"windows-1256", "cp1256", "1256"})
        if (EqualIgnoringAsciiCase(name, n))
            return Encoding::Windows1256;
    return std::nullopt;
}

std::size_t ValidUtf8Prefix(std::string_view text, bool truncatedEnd) noexcept {
    const auto* const s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Most payroll text is ASCII: eight bytes at a time, up to the first
        // byte that is not.
        while (i + 8 <= n) {
            // Keeps the top bit of each byte, so zero means eight ASCII bytes. The division below
            // needs the first byte of text in the word's lowest bits: if the fourth byte is the
            // first non-ASCII one, the lowest set bit is 31, and 31 / 8 moves i on by 3.
            const std::uint64_t high = LoadText<std::uint64_t>(s + i) & 0x8080808080808080u;
            if (high != 0) {
                i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
                break;
            }
            i += 8;
        }
        // The word loop can end exactly at n, and Utf8Length needs at least one byte to read.
        if (i == n)
            break;
        // Also takes the last ASCII bytes, fewer than eight, one at a time.
        const unsigned length = Utf8Length(s + i, n - i);
        // Only the end of text can give a cut character, so with truncatedEnd everything has been
        // accepted; otherwise the prefix stops before that character's first byte.
        if (length == kUtf8Cut)
            return truncatedEnd ? n : i;
        if (length == 0)
            return i;
        i += length;
    }
    return n;
}

std::optional<Encoding> DetectEncoding(std::string_view start, bool atEnd) noexcept {
    // While more input may follow, a character split by the end of the buffer must not count
    // against UTF-8. A start ending in a lone C3 is taken as UTF-8 when atEnd is false, and as
    // Windows-1252 when it is true.
    const std::size_t valid = ValidUtf8Prefix(start, !atEnd);
    if (valid != start.size())
        return Encoding::Windows1252;
    // The text is valid by now, so a single byte from 0x80 up is enough to settle on UTF-8.
    // Windows-1256 is not among the answers; it has to be chosen by other means.
    for (const char c : start)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Encoding::Utf8;
    return std::nullopt;
}

const char* Utf16Bom(std::string_view start) noexcept {
    // substr shortens the count for a text under two bytes, so an empty or one-byte start simply
    // compares unequal.
    if (start.substr(0, 2) == "\xFF\xFE")
        return "UTF-16LE";
    if (start.substr(0, 2) == "\xFE\xFF")
        return "UTF-16BE";
    return nullptr;
}

void AppendUtf8(std::string& out, std::string_view text, Encoding encoding) {
    if (!IsSingleByte(encoding)) {
        out.append(text);
        return;
    }
    const char16_t* const high = HighHalf(encoding);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            AppendCodePoint(out, high[byte - 0x80]);
    }
}

void AppendEncoded(std::string& out, std::string_view utf8, Encoding encoding) {
    if (!IsSingleByte(encoding)) {
        out.append(utf8);
        return;
    }
    const char16_t* const high = HighHalf(encoding);
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = s + utf8.size();
    while (s != end) {
        if (*s < 0x80) {
            const auto* ascii = s;
            // A run of ASCII is the same in both code pages and is appended in one go.
            while (s != end && *s < 0x80)
                ++s;
            out.append(reinterpret_cast<const char*>(ascii), static_cast<std::size_t>(s - ascii));
            continue;
        }
        const unsigned length = Utf8Length(s, static_cast<std::size_t>(end - s));
        char32_t c = 0xFFFD; // no code page here has it
        if (length == 2)
            c = static_cast<char32_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
        else if (length == 3)
            c = static_cast<char32_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        // A byte that is no character goes alone.
        s += length == 0 || length == kUtf8Cut ? 1 : length;
        char byte = '?';
        // The lower bound keeps the index within the table, and the comparison confirms that this
        // page has the character in its Latin-1 place. U+00E9 passes in both pages and becomes E9;
        // U+00C0 fails in 1256, where that slot holds U+06C1, and goes on to the search.
        if (c >= 0xA0 && c <= 0xFF && high[c - 0x80] == c) {
            byte = static_cast<char>(c); // most letters of a code page are where Latin-1 has them
        } else {
            // Finds the characters that sit elsewhere: U+20AC is entry 0, hence byte 0x80. With no
            // match, byte stays '?'.
            for (int k = 0; k < 128; ++k) {
                if (high[k] == c) {
                    byte = static_cast<char>(0x80 + k);
                    break;
                }
            }
        }
        out += byte;
    }
}

namespace {

// The unaccented lower-case letters of U+00C0 to U+00FF ('\0': kept as it is).
constexpr char kLatin1[] = "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0\0"
                           "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y";
// One entry for each second byte 0x80 to 0xBF, plus the terminator; a letter lost or added would
// shift the folding of those after it.
static_assert(sizeof kLatin1 == 64 + 1);

} // namespace

std::string FoldName(std::string_view utf8) {
    std::string folded;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Zero stands for no next byte, and no two-byte case below accepts it, so a lead byte at
        // the very end is copied alone.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (c == '.') {
            continue; // "I.R.G" is "irg"
        } else if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        } else if ((c == 0xC3) && next >= 0x80 && next <= 0xBF && kLatin1[next - 0x80] != '\0') {
            // C3 A9 (é) reads entry 0x29, 'e', and C3 89 (É) reads entry 0x09, 'e' too, so case
            // and accent go in one step.
            folded += kLatin1[next - 0x80];
            ++i;
        } else if (c == 0xC3 && (next == 0x86 || next == 0xA6)) { // Æ æ
            folded += "ae";
            ++i;
        } else if (c == 0xC5 && (next == 0x92 || next == 0x93)) { // Œ œ
            folded += "oe";
            ++i;
        } else if ((c == 0xCC && next >= 0x80) || (c == 0xCD && next <= 0xAF && next >= 0x80)) {
            // CC 80 to CD AF are U+0300 to U+036F. The base letter was already appended, so only
            // the mark is dropped: 'e' CC 81 folds to "e".
            ++i; // a combining accent (a decomposed "é")
        } else {
            // Spaces, digits and other scripts pass byte by byte. So do the C3 letters marked '\0'
            // other than Æ and æ, which means that Ð and ð stay different.
            folded += static_cast<char>(c);
        }
    }
    return folded;
}

} // namespace cli

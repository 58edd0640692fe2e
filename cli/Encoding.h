#pragma once
// The text encodings of payroll files: UTF-8, and the single-byte code pages
// that Windows writes for French (1252) and Arabic (1256) users.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

enum class Encoding { Utf8, Windows1252, Windows1256 };

// "UTF-8", "Windows-1252", "Windows-1256".
const char* EncodingName(Encoding encoding) noexcept;

// The same text but for the case of ASCII letters ("IRG" and "irg").
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

// From a command-line name (case-insensitive; "cp1252" and "1252" too).
std::optional<Encoding> EncodingFromName(std::string_view name) noexcept;

inline bool IsSingleByte(Encoding encoding) noexcept { return encoding != Encoding::Utf8; }

// Length of the valid UTF-8 prefix of text; text.size() when it is all valid.
// With truncatedEnd, a sequence cut short by the end of text counts as valid
// (the rest of it is still to be read).
std::size_t ValidUtf8Prefix(std::string_view text, bool truncatedEnd = false) noexcept;

inline constexpr unsigned kUtf8Cut = 5;
// The bytes of the UTF-8 character that starts at s, with n bytes there (n >
// 0): 1 to 4 when it is valid, 0 when it is not, kUtf8Cut when the n bytes end
// inside a character that may still be valid.
inline unsigned Utf8Length(const unsigned char* s, std::size_t n) noexcept {
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    // The accented letters and the no-break space: two bytes.
    if (c >= 0xC2 && c <= 0xDF && n >= 2 && (s[1] & 0xC0) == 0x80)
        return 2;
    unsigned length;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0; // no overlong form
        else if (c == 0xED)
            high = 0x9F; // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (unsigned k = 1; k < length; ++k) {
        if (k == n)
            return kUtf8Cut;
        const unsigned char next = s[k];
        if (k == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

inline bool IsValidUtf8(std::string_view text) noexcept { return ValidUtf8Prefix(text) == text.size(); }

// The encoding that the start of a file tells, or nothing while it is all
// ASCII (which reads the same in every one of them). A file that is not valid
// UTF-8 is Windows-1252.
std::optional<Encoding> DetectEncoding(std::string_view start, bool atEnd) noexcept;

// "UTF-16LE" or "UTF-16BE" for a file that starts with a UTF-16 byte-order
// mark, else nullptr.
const char* Utf16Bom(std::string_view start) noexcept;

// Appends text, read in encoding, as UTF-8. Invalid UTF-8 is copied as it is.
void AppendUtf8(std::string& out, std::string_view text, Encoding encoding);

// Appends UTF-8 text in encoding; a character the code page lacks becomes '?'.
void AppendEncoded(std::string& out, std::string_view utf8, Encoding encoding);

// A header name compared without case, accents and dots ("Rémunération" and
// "remuneration", "I.R.G" and "irg"; "Œ" and "oe"; a decomposed accent
// dropped), from UTF-8.
std::string FoldName(std::string_view utf8);

} // namespace cli

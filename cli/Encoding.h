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

#pragma once
// UTF-8, the program's text, to and from UTF-16, the text of the Windows API.
// Malformed input is not refused: each bad sequence becomes U+FFFD, as the
// system's own conversions do.
#include <string>
#include <string_view>

namespace rtl {

std::wstring Wide(std::string_view utf8);
// The text up to its end; a `const wchar_t*` of the system converts up to
// its first NUL.
std::string Utf8(std::wstring_view wide);

} // namespace rtl

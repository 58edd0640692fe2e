// The separator from Windows' regional settings: LOCALE_SDECIMAL of the
// thread's locale, read into a buffer of two characters. A setting that does
// not fit (more than one character), an empty one, or one that is not a
// usable byte (the Arabic decimal separator U+066B, for one) leaves the
// full stop, as a radix character of more than one byte does on POSIX.
//
// Wine does not carry a change of the regional settings to a running
// program (its locale values stay those of the program's start), so the
// tests of the reload on the settings-change broadcast put a stand-in in
// place of the system's setting: with IRG2008_SDECIMAL_STANDIN naming a
// file, the setting is that file's text, under the same rule.
#include "rtl/DecimalSeparator.h"
#include "rtl/win32/Utf16.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace rtl {

namespace {

// GetLocaleInfoW's answer for LOCALE_SDECIMAL into `buffer` of two characters.
int ReadSetting(wchar_t (&buffer)[2]) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"IRG2008_SDECIMAL_STANDIN", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, buffer, 2);
    FILE* f = _wfopen(path, L"rb");
    if (f == nullptr)
        return 0;
    // The file holds the setting in UTF-8, as a person would type it.
    char text[16] = {};
    std::size_t length = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    const std::wstring wide = Wide(std::string_view(text, length));
    const auto chars = static_cast<int>(wide.size());
    if (chars > 1 || (length > 0 && chars == 0))
        return 0; // does not fit, as GetLocaleInfo fails then
    buffer[0] = chars == 1 ? wide[0] : L'\0';
    buffer[1] = L'\0';
    return chars + 1;
}

} // namespace

void LoadDecimalSeparator() noexcept {
    wchar_t buffer[2] = {0, 0};
    char separator = '.';
    if (ReadSetting(buffer) > 0 && buffer[0] < 0x80 && IsUsableDecimalSeparator(static_cast<char>(buffer[0])))
        separator = static_cast<char>(buffer[0]);
    SetDecimalSeparator(separator);
}

} // namespace rtl

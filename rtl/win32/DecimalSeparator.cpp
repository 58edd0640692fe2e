// The separator from Windows' regional settings: LOCALE_SDECIMAL of the
// thread's locale, read into a buffer of two characters. A setting that does
// not fit (more than one character), an empty one, or one that is not a
// usable byte leaves the full stop.
//
// Wine does not carry a change of the regional settings to a running
// program (its locale values stay those of the program's start), so the
// tests of the reload on the settings-change broadcast put a stand-in in
// place of the system's setting: with IRG2008_SDECIMAL_STANDIN naming a
// file, the setting is that file's text, under the same rule.
#include "rtl/DecimalSeparator.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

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
    char text[4] = {0, 0, 0, 0};
    const std::size_t got = std::fread(text, 1, 3, f);
    std::fclose(f);
    std::size_t length = got;
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    if (length > 1)
        return 0; // does not fit, as GetLocaleInfo fails then
    buffer[0] = length == 1 ? static_cast<wchar_t>(static_cast<unsigned char>(text[0])) : L'\0';
    buffer[1] = L'\0';
    return static_cast<int>(length) + 1;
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

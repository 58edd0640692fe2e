// The separator from Windows' regional settings: LOCALE_SDECIMAL of the
// thread's locale, read into a buffer of two characters. A setting that does
// not fit (more than one character), an empty one, or one that is not a
// usable byte leaves the full stop.
#include "rtl/DecimalSeparator.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace rtl {

void LoadDecimalSeparator() noexcept {
    wchar_t buffer[2] = {0, 0};
    char separator = '.';
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, buffer, 2) > 0 && buffer[0] < 0x80 &&
        IsUsableDecimalSeparator(static_cast<char>(buffer[0])))
        separator = static_cast<char>(buffer[0]);
    SetDecimalSeparator(separator);
}

} // namespace rtl

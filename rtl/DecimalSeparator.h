#pragma once
// The user's decimal separator: one byte for the whole process, read by the
// window's amount conversions. On POSIX systems it comes from the locale
// POSIX chooses for numbers (LC_ALL, then LC_NUMERIC, then LANG): that
// locale's radix character when it is a single usable byte
// (IsUsableDecimalSeparator), else the full stop; the full stop too when the
// locale cannot be loaded (posix/DecimalSeparator.cpp). On Windows it is
// LOCALE_SDECIMAL of the thread's locale read with GetLocaleInfo into two
// characters, under the same rule (win32/DecimalSeparator.cpp).
#include <string>
#include <string_view>

namespace rtl {

// The one rule for a separator, wherever it comes from: a printable ASCII
// character that cannot be part of an amount otherwise (not a digit, space,
// sign, e or E). Anything else would make texts ambiguous or unprintable.
constexpr bool IsUsableDecimalSeparator(char c) noexcept {
    return c > ' ' && c < 0x7f && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' &&
           c != 'E';
}

// The current separator; loads it from the environment on first use.
char DecimalSeparator() noexcept;

// Reads the separator from the user's settings (program start; on Windows
// also after the settings-change broadcast, the thread's locale set back to
// the user's default first).
void LoadDecimalSeparator() noexcept;

// Sets the separator (the loading functions, and tests).
void SetDecimalSeparator(char separator) noexcept;

// POSIX only, from here on.

// After a change of the system's regional settings: the user's own LC_ALL or
// LC_NUMERIC still wins; otherwise the new system locale's LC_NUMERIC, then its
// LANG, then the environment's LANG. Empty values count as absent.
void ReloadDecimalSeparator(std::string_view systemLcNumeric, std::string_view systemLang) noexcept;

// The locale name POSIX would use for LC_NUMERIC in this environment ("C" if none).
std::string NumericLocaleName();

// The separator of one locale by name: its radix character if that is one
// usable byte, else the full stop; the full stop if the locale cannot be loaded.
char SeparatorOfLocale(const std::string& localeName) noexcept;

} // namespace rtl

// The separator from the POSIX locale of the environment.
#include "rtl/DecimalSeparator.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace rtl {

namespace {

// Unset and empty variables both come back as an empty view. The view points into the
// environment's own storage, so it must be used before the variable changes.
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

} // namespace

char SeparatorOfLocale(const std::string& localeName) noexcept {
    if (localeName.empty() || localeName == "C" || localeName == "POSIX")
        return '.';
    // A separate locale object leaves the process's global locale untouched.
    locale_t loc = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // The radix text belongs to loc, so its byte is copied out before freelocale. A "," is kept; a
    // two-byte radix fails the radix[1] test and gives '.'.
    char sep = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0' &&
                IsUsableDecimalSeparator(radix[0]))
                   ? radix[0]
                   : '.';
    freelocale(loc);
    return sep;
}

std::string NumericLocaleName() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        std::string_view v = Env(name);
        if (!v.empty())
            return std::string(v);
    }
    return "C";
}

void LoadDecimalSeparator() noexcept {
    try {
        SetDecimalSeparator(SeparatorOfLocale(NumericLocaleName()));
    } catch (...) {
        SetDecimalSeparator('.');
    }
}

void ReloadDecimalSeparator(std::string_view systemLcNumeric, std::string_view systemLang) noexcept {
    try {
        std::string_view chosen;
        // With LC_ALL and LC_NUMERIC unset, systemLcNumeric empty and systemLang "de_DE.UTF-8",
        // the German locale wins even if LANG says "fr_FR.UTF-8".
        for (std::string_view v : {Env("LC_ALL"), Env("LC_NUMERIC"), systemLcNumeric, systemLang, Env("LANG")}) {
            if (!v.empty()) {
                chosen = v;
                break;
            }
        }
        // The copy also supplies the terminating null that newlocale needs and a view does not
        // promise.
        SetDecimalSeparator(SeparatorOfLocale(chosen.empty() ? std::string("C") : std::string(chosen)));
    } catch (...) {
        // Out of memory while copying a name: keep the separator we had.
    }
}

} // namespace rtl

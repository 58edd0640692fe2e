#pragma once
// Messages and help in the user's language (LC_ALL, LC_MESSAGES, LANG) from
// the gettext catalogues; the source texts are English. The conversion
// reason is the window's French text in every language.
#include <libintl.h>

#include <string>

#define _(text) ::gettext(text)
#define N_(text) text

namespace cli {

// Selects the user's language for messages (not for numbers: the decimal
// separator has its own rule) and finds the catalogues: IRG2008_LOCALEDIR
// when set, else share/locale beside the program's bin directory.
void InitMessages();

// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace cli

#pragma once
// Messages and help in the user's language, from the message catalogues; the
// source texts are English. The conversion reason is the window's French text
// in every language.
#include <string>

#include "cli/System.h"

#define _(text) ::cli::sys::Translate(text)
#define N_(text) text

namespace cli {

// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

} // namespace cli

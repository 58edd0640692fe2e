/*
 * Formats printf-style into a string, trying a stack buffer first and making a second, exactly
 * sized pass only for results of 256 bytes or more.
 */
#include "cli/Messages.h"

#include <cstdarg>
#include <cstdio>

namespace cli {

std::string Format(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n), '\0');
    // The first pass used up the argument list, so it is started afresh.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

} // namespace cli

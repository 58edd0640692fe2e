#include "cli/GroupedAmount.h"

#include <cstring>

namespace cli {

namespace {

inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Length of the grouping character at p (0 when there is none).
std::size_t GroupingAt(const char* p, const char* end) noexcept {
    if (*p == ' ')
        return 1;
    if (end - p >= 2 && p[0] == '\xc2' && p[1] == '\xa0')
        return 2;
    if (end - p >= 3 && p[0] == '\xe2' && p[1] == '\x80' && p[2] == '\xaf')
        return 3;
    return 0;
}

tax::ParseResult Invalid() noexcept { return {0, tax::ParseStatus::Syntax, 0}; }

} // namespace

tax::ParseResult ParsePlainAmount(std::string_view text, char separator) noexcept {
    if (std::memchr(text.data(), '\0', text.size()) != nullptr)
        return Invalid();
    return tax::ParseMoney(text, separator);
}

// A NUL byte is never a grouping character: it reaches ParsePlainAmount
// whichever way the text goes.
tax::ParseResult ParseGroupedAmount(std::string_view text, char separator, std::string& scratch) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end && *p == ' ')
        ++p;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* const digits = p;
    while (p != end && IsDigit(*p))
        ++p;
    // Is a grouping character followed by a digit? Only then is it grouping;
    // a space followed by anything else is left to the window's grammar.
    const char* const firstGroupEnd = p;
    const std::size_t mark = p != end && p != digits ? GroupingAt(p, end) : 0;
    if (mark == 0 || p + mark == end || !IsDigit(p[mark]))
        return ParsePlainAmount(text, separator);

    if (firstGroupEnd - digits > 3)
        return Invalid();
    const std::string_view kind(p, mark);
    scratch.assign(begin, firstGroupEnd);
    auto groupFollows = [&] {
        const auto left = static_cast<std::size_t>(end - p);
        return left > kind.size() && std::string_view(p, kind.size()) == kind && IsDigit(p[kind.size()]);
    };
    while (groupFollows()) {
        p += kind.size();
        const char* const group = p;
        while (p != end && IsDigit(*p))
            ++p;
        if (p - group != 3)
            return Invalid();
        scratch.append(group, p);
    }
    // What follows the groups goes to the window's grammar unchanged: a
    // grouping character left there (in the fraction, a second kind) is rejected
    // by it, and only trailing spaces pass.
    scratch.append(p, end);
    const tax::ParseResult parsed = ParsePlainAmount(scratch, separator);
    if (!parsed.ok())
        return Invalid();
    return parsed;
}

} // namespace cli

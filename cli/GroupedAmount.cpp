#include "cli/GroupedAmount.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cli {

namespace {

inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Length of the grouping character at p (0 when there is none).
[[gnu::always_inline]] inline std::size_t GroupingAt(const char* p, const char* end, bool singleByte) noexcept {
    if (*p == ' ')
        return 1;
    if (singleByte)
        return *p == '\xa0' ? 1 : 0;
    if (end - p >= 2 && p[0] == '\xc2' && p[1] == '\xa0')
        return 2;
    if (end - p >= 3 && p[0] == '\xe2' && p[1] == '\x80' && p[2] == '\xaf')
        return 3;
    return 0;
}

tax::ParseResult Invalid() noexcept { return {0, tax::ParseStatus::Syntax, 0}; }

// The first grouping character of text, as ParseGroupedAmount takes it: after
// the sign and the first digits, followed by a digit.
struct FirstGroup {
    const char* digits; // the first group
    const char* end;
    std::size_t mark; // bytes of the grouping character; 0: no grouping
};

FirstGroup FindFirstGroup(std::string_view text, bool singleByte) noexcept {
    const char* const end = text.data() + text.size();
    const char* p = text.data();
    while (p != end && *p == ' ')
        ++p;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* const digits = p;
    while (p != end && IsDigit(*p))
        ++p;
    // Is a grouping character followed by a digit? Only then is it grouping;
    // a space followed by anything else is left to the window's grammar.
    std::size_t mark = p != end && p != digits ? GroupingAt(p, end, singleByte) : 0;
    if (mark != 0 && (p + mark == end || !IsDigit(p[mark])))
        mark = 0;
    return {digits, p, mark};
}

} // namespace

tax::ParseResult ParsePlainAmount(std::string_view text, char separator) noexcept {
    if (!text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr)
        return Invalid();
    return tax::ParseMoney(text, separator);
}

std::string_view GroupingOf(std::string_view text, bool singleByte) noexcept {
    const FirstGroup first = FindFirstGroup(text, singleByte);
    return {first.end, first.mark};
}

// The usual field in one pass: " 45 250,75 ", "-1234.5": digits grouped by
// one kind of mark or not at all, at most 14 of them, up to four decimals, no
// exponent. Whatever else (false) goes the stepwise way; whatever this takes,
// that way takes too, to the same count (the exact path of tax::ParseMoney:
// the digits times a power of ten, well inside 64 bits).
bool ParseUsualAmount(std::string_view text, char separator, bool singleByte, tax::TMoney& value) noexcept {
    if (separator != '.' && separator != ',')
        return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // All the digits, the integer's and the fraction's, in one count.
    const char* const digits = p;
    std::uint64_t number = 0;
    while (p != end && IsDigit(*p))
        number = number * 10 + static_cast<unsigned>(*p++ - '0');
    std::ptrdiff_t count = p - digits;
    if (count == 0)
        return false;
    const std::size_t mark = p != end ? GroupingAt(p, end, singleByte) : 0;
    if (mark != 0 && p + mark != end && IsDigit(p[mark])) {
        if (count > 3 || *digits == '0')
            return false;
        const char* const kind = p;
        do {
            p += mark;
            if (end - p < 3 || !IsDigit(p[1]) || !IsDigit(p[2]))
                return false;
            number = number * 1000 + static_cast<unsigned>(p[0] - '0') * 100 + static_cast<unsigned>(p[1] - '0') * 10 +
                     static_cast<unsigned>(p[2] - '0');
            p += 3;
            count += 3;
        } while (end - p > static_cast<std::ptrdiff_t>(mark) && p[0] == kind[0] && (mark < 2 || p[1] == kind[1]) &&
                 (mark < 3 || p[2] == kind[2]) && IsDigit(p[mark]));
        if (p != end && IsDigit(*p))
            return false;
    }
    if (count > 14)
        return false;
    std::ptrdiff_t places = 0;
    if (p != end && *p == separator) {
        const char* const fraction = ++p;
        // Centimes, the usual fraction, in one step.
        if (end - p >= 2 && IsDigit(p[0]) && IsDigit(p[1]) && (end - p == 2 || !IsDigit(p[2]))) {
            number = number * 100 + static_cast<unsigned>(p[0] - '0') * 10 + static_cast<unsigned>(p[1] - '0');
            p += 2;
        } else {
            while (p != end && IsDigit(*p))
                number = number * 10 + static_cast<unsigned>(*p++ - '0');
        }
        places = p - fraction;
        if (places > 4)
            return false;
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        return false;
    static constexpr std::uint64_t kUnits[] = {10000, 1000, 100, 10, 1};
    const std::uint64_t magnitude = number * kUnits[places];
    value = negative ? -static_cast<tax::TMoney>(magnitude) : static_cast<tax::TMoney>(magnitude);
    return true;
}

tax::ParseResult ParseGroupedAmount(std::string_view text, char separator, std::string& scratch, bool singleByte) {
    tax::TMoney value;
    if (ParseUsualAmount(text, separator, singleByte, value))
        return {value, tax::ParseStatus::Ok, 0};
    return ParseGroupedStepwise(text, separator, scratch, singleByte);
}

// A NUL byte is never a grouping character: it reaches ParsePlainAmount
// whichever way the text goes.
tax::ParseResult ParseGroupedStepwise(std::string_view text, char separator, std::string& scratch, bool singleByte) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const FirstGroup first = FindFirstGroup(text, singleByte);
    if (first.mark == 0)
        return ParsePlainAmount(text, separator);
    const char* const digits = first.digits;
    const char* const firstGroupEnd = first.end;
    const std::size_t mark = first.mark;
    const char* p = first.end;

    // "0 500" is no grouping a spreadsheet writes: a typing slip, not 500.
    if (firstGroupEnd - digits > 3 || *digits == '0')
        return Invalid();
    const std::string_view kind(p, mark);
    // The text without its grouping is never longer than the text: on the
    // stack for a field of usual size, so that a batch copies nothing more.
    char local[64];
    char* const out = text.size() <= sizeof local ? local : (scratch.resize(text.size()), scratch.data());
    char* w = std::copy(begin, firstGroupEnd, out);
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
        w = std::copy(group, p, w);
    }
    // What follows the groups goes to the window's grammar unchanged: a
    // grouping character left there (in the fraction, a second kind) is rejected
    // by it, and only trailing spaces pass.
    w = std::copy(p, end, w);
    const tax::ParseResult parsed = ParsePlainAmount({out, static_cast<std::size_t>(w - out)}, separator);
    if (!parsed.ok())
        return Invalid();
    return parsed;
}

} // namespace cli

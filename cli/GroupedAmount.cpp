#include "cli/GroupedAmount.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "cli/Words.h"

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

namespace {

// The usual field digit by digit: " 45 250,75 ", "-1234.5": digits grouped by
// one kind of mark or not at all, at most 14 of them, up to four decimals, no
// exponent. Whatever else (false) goes the stepwise way; whatever this takes,
// that way takes too, to the same count (the exact path of tax::ParseMoney:
// the digits times a power of ten, well inside 64 bits).
bool ParseUsualDigitByDigit(std::string_view text, char separator, bool singleByte, tax::TMoney& value) noexcept {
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

// The groups after the first, up to the end or the separator, each a mark of
// Mark bytes and three digits; false when the text is anything else. The
// mark's first byte is c; its last one and the digits are checked in one
// word: each byte XOR what it should be, the mark's to 0, the digits' below
// 10 (no byte's sum carries into the next).
template <std::size_t Mark>
[[gnu::always_inline]] inline bool Groups(const unsigned char* p, std::size_t n, std::size_t& i, unsigned char c,
                                          unsigned char separator, std::uint64_t& number) noexcept {
    constexpr std::uint32_t kDigits = 0x30303000;
    const std::uint32_t last = Mark == 1 ? c : Mark == 2 ? 0xa0 : 0xaf;
    do {
        if (n - i < Mark + 3 || (Mark >= 2 && p[i] != c) || (Mark == 3 && p[i + 1] != 0x80))
            return false;
        const std::uint32_t t = LoadText<std::uint32_t>(p + i + Mark - 1) ^ (kDigits | last);
        if (((t | ((t & 0x7f7f7f7f) + 0x7676767f)) & 0x80808080) != 0)
            return false;
        number = number * 1000 + (t >> 8 & 0xff) * 100 + (t >> 16 & 0xff) * 10 + (t >> 24);
        i += Mark + 3;
    } while (i != n && p[i] != separator);
    return true;
}

// The first group of a grouped field, p[0] to p[first - 1]: one to three
// digits, the first not 0.
[[gnu::always_inline]] inline bool ReadFirstGroup(const unsigned char* p, std::size_t first, unsigned& head) noexcept {
    head = p[0] - unsigned{'1'};
    if (head > 8 || first - 1 > 2)
        return false;
    ++head;
    if (first >= 2) {
        const unsigned d = p[1] - unsigned{'0'};
        if (d > 9)
            return false;
        head = head * 10 + d;
        if (first == 3) {
            const unsigned e = p[2] - unsigned{'0'};
            if (e > 9)
                return false;
            head = head * 10 + e;
        }
    }
    return true;
}

// The commonest field of all, "145 640,08": one to three digits (the first
// not 0), one mark of one or two bytes (the space, 0xA0 in a code page, C2 A0
// in UTF-8), three digits, the separator and two decimals. Its last eight
// bytes are checked in one word against what they should be (a one-byte
// mark, known by then, and the first group's last digit before it left
// out); the group and the decimals come from that word's digit pairs.
template <bool SingleByte, unsigned char Separator>
[[gnu::always_inline]] inline bool ParseCentimes(const unsigned char* p, std::size_t n, tax::TMoney& value) noexcept {
    constexpr std::uint64_t kDigits = 0x3030003030300000 | std::uint64_t{Separator} << 40; // as it should be
    constexpr std::uint64_t kLimits = 0x76767f7676767f7f; // + this carries to bit 7: not a digit, not 0
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7f, kHigh = 0x8080808080808080;
    std::uint64_t w = LoadText<std::uint64_t>(p + n - 8);
    const auto mark = static_cast<unsigned>(w >> 8 & 0xff);
    std::size_t first;
    std::uint64_t t;
    if (!SingleByte && mark == 0xa0) {
        first = n - 8;
        t = w ^ (kDigits | 0xa0c2);
    } else {
        if (mark != ' ' && (!SingleByte || mark != 0xa0))
            return false;
        first = n - 7;
        t = (w & ~std::uint64_t{0xffff}) ^ kDigits; // the mark is known
    }
    if (((t | ((t & kLow7) + kLimits)) & kHigh) != 0)
        return false;
    unsigned head = 0;
    if (!ReadFirstGroup(p, first, head))
        return false;
    // Adjacent digits paired (byte i: ten times digit i plus digit i + 1):
    // the group's first two, then its third, and the decimals.
    const std::uint64_t pairs = t * 10 + (t >> 8);
    const std::uint64_t group = (pairs >> 16 & 0xff) * 10 + (t >> 32 & 0xff);
    const std::uint64_t decimals = pairs >> 48 & 0xff;
    value = static_cast<tax::TMoney>(std::uint64_t{head} * 10000000 + group * 10000 + decimals * 100);
    return true;
}

// Two more of the usual fields, in a word of four bytes the same way:
// "9,99" to "9999,99" (no grouping: any digits, 0 first too), and
// "99 999" (one to three digits, one mark, three digits, no decimals).
template <unsigned char Separator>
[[gnu::always_inline]] inline bool ParseUngroupedCentimes(const unsigned char* p, std::size_t n,
                                                          tax::TMoney& value) noexcept {
    const std::uint32_t t = LoadText<std::uint32_t>(p + n - 4) ^ (0x30300030 | std::uint32_t{Separator} << 8);
    if (((t | ((t & 0x7f7f7f7f) + 0x76767f76)) & 0x80808080) != 0)
        return false;
    unsigned whole = 0;
    for (std::size_t i = 0; i != n - 4; ++i) {
        const unsigned d = p[i] - unsigned{'0'};
        if (d > 9)
            return false;
        whole = whole * 10 + d;
    }
    whole = whole * 10 + (t & 0xff);
    value = static_cast<tax::TMoney>(std::uint64_t{whole} * 10000 + ((t >> 16 & 0xff) * 10 + (t >> 24)) * 100);
    return true;
}

template <bool SingleByte>
[[gnu::always_inline]] inline bool ParseThousands(const unsigned char* p, std::size_t n, tax::TMoney& value) noexcept {
    const std::uint32_t w = LoadText<std::uint32_t>(p + n - 4);
    const unsigned mark = w & 0xff;
    std::size_t first = n - 4;
    if (!SingleByte && mark == 0xa0) {
        // "\xa0" "999" alone has no byte before its mark.
        if (n < 6 || p[n - 5] != 0xc2)
            return false;
        first = n - 5;
    } else if (mark != ' ' && (!SingleByte || mark != 0xa0)) {
        return false;
    }
    const std::uint32_t t = (w ^ 0x30303000) & 0xffffff00;
    unsigned head = 0;
    if (((t | ((t & 0x7f7f7f7f) + 0x76767676)) & 0x80808080) != 0 || !ReadFirstGroup(p, first, head))
        return false;
    const unsigned group = (t >> 8 & 0xff) * 100 + (t >> 16 & 0xff) * 10 + (t >> 24);
    value = static_cast<tax::TMoney>((std::uint64_t{head} * 1000 + group) * 10000);
    return true;
}

// The shorter fields that a word reads, then every other one digit by
// digit. Out of line, as the commonest field is read without it.
template <bool SingleByte, unsigned char Separator>
[[gnu::noinline]] bool ParseShorter(std::string_view text, tax::TMoney& value) noexcept;

// Past it, a text may hold more than 14 digits (and the count could wrap).
constexpr std::size_t kLongest = 24;
constexpr std::uint64_t kDigitLimit = 100000000000000; // 10^14

// The field as spreadsheets write it, "45 250,75", "1234.5", "640": digits
// first, grouped by one mark or not at all, the separator and up to four
// decimals, nothing around, at most 14 digits before the separator. Every
// other text goes digit by digit; what this takes, that reading takes
// alike, so the two give the same count. Out of line: the commonest field
// is read without saving a register.
[[gnu::noinline]] bool ParseUsualScalar(std::string_view text, char separator, bool singleByte, tax::TMoney& value) noexcept {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto sep = static_cast<unsigned char>(separator);
    unsigned d = n != 0 ? p[0] - unsigned{'0'} : 10;
    if (d > 9 || n > kLongest || (sep != '.' && sep != ','))
        return ParseUsualDigitByDigit(text, separator, singleByte, value);
    std::uint64_t number = d;
    std::size_t i = 1;
    while (i != n && (d = p[i] - unsigned{'0'}) <= 9) {
        number = number * 10 + d;
        ++i;
    }
    if (i != n && p[i] != sep) {
        // At most 3 + 5 * 4 digits here: no wrap.
        const unsigned char c = p[i];
        bool grouped = false;
        if (i <= 3 && p[0] != '0') {
            if (c == ' ' || (singleByte && c == 0xa0))
                grouped = Groups<1>(p, n, i, c, sep, number);
            else if (!singleByte && c == 0xc2)
                grouped = Groups<2>(p, n, i, c, sep, number);
            else if (!singleByte && c == 0xe2)
                grouped = Groups<3>(p, n, i, c, sep, number);
        }
        if (!grouped)
            return ParseUsualDigitByDigit(text, separator, singleByte, value);
        if (number >= kDigitLimit)
            return false;
    } else if (i > 14) {
        return false;
    }
    std::size_t places = 0;
    if (i != n) { // at the separator
        places = n - ++i;
        if (places == 2) { // centimes, the usual fraction
            const unsigned d0 = p[i] - unsigned{'0'}, d1 = p[i + 1] - unsigned{'0'};
            if (d0 > 9 || d1 > 9)
                return ParseUsualDigitByDigit(text, separator, singleByte, value);
            value = static_cast<tax::TMoney>((number * 100 + d0 * 10 + d1) * 100);
            return true;
        }
        if (places > 4)
            return false;
        for (; i != n; ++i) {
            d = p[i] - unsigned{'0'};
            if (d > 9)
                return ParseUsualDigitByDigit(text, separator, singleByte, value);
            number = number * 10 + d;
        }
    }
    static constexpr std::uint64_t kUnits[] = {10000, 1000, 100, 10, 1};
    value = static_cast<tax::TMoney>(number * kUnits[places]);
    return true;
}

template <bool SingleByte, unsigned char Separator>
bool ParseShorter(std::string_view text, tax::TMoney& value) noexcept {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (n == 8 && ParseThousands<SingleByte>(p, n, value))
        return true;
    if (n - 4 <= 3 && (p[n - 3] == Separator ? ParseUngroupedCentimes<Separator>(p, n, value)
                                              : ParseThousands<SingleByte>(p, n, value)))
        return true;
    return ParseUsualScalar(text, static_cast<char>(Separator), SingleByte, value);
}

} // namespace

bool ParseUsualAmount(std::string_view text, char separator, bool singleByte, tax::TMoney& value) noexcept {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto sep = static_cast<unsigned char>(separator);
    // Each encoding and separator with their own constants.
    if (sep == ',') {
        if (n - 8 <= 3 && (singleByte ? ParseCentimes<true, ','>(p, n, value) : ParseCentimes<false, ','>(p, n, value)))
            return true;
        return singleByte ? ParseShorter<true, ','>(text, value) : ParseShorter<false, ','>(text, value);
    }
    if (sep == '.') {
        if (n - 8 <= 3 && (singleByte ? ParseCentimes<true, '.'>(p, n, value) : ParseCentimes<false, '.'>(p, n, value)))
            return true;
        return singleByte ? ParseShorter<true, '.'>(text, value) : ParseShorter<false, '.'>(text, value);
    }
    return ParseUsualScalar(text, separator, singleByte, value);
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

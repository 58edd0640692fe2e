#include "tax/Money.h"

#include <algorithm>
#include <cstring>

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "rtl/X87.h"
#include "tax/Pow10.h"

namespace tax {

namespace {

inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Exponent digits are read while the exponent is below this.
constexpr int kExponentStop = 500;
// Scalings this small give 0 without dividing.
constexpr std::int64_t kZeroScale = -5120;

constexpr std::uint64_t kPow10Integer[20] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};

} // namespace

ParseResult ParseMoney(std::string_view text, char separator) noexcept {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    auto syntaxError = [&] {
        return ParseResult{0, ParseStatus::Syntax, static_cast<std::size_t>(p - begin)};
    };

    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    // Digits accumulate exactly in an integer while the running value stays
    // below 2^64, where the unit's steps are exact too. Past that point the
    // unit takes over (below), from the digit where the integer stopped.
    std::uint64_t exact = 0;
    const char* extendedFrom = nullptr;
    std::int64_t fractionDigits = 0;
    bool consumed = false;
    // 19 digits cannot overflow 64 bits: no check for those.
    std::ptrdiff_t room = 19;
    auto takeDigits = [&] {
        const char* const first = p;
        if (extendedFrom == nullptr) {
            const char* const unchecked = p + std::min(end - p, room);
            while (p != unchecked && IsDigit(*p)) {
                exact = exact * 10 + static_cast<unsigned>(*p - '0');
                ++p;
            }
            room -= p - first;
        }
        while (p != end && IsDigit(*p)) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (extendedFrom == nullptr &&
                (exact < 1844674407370955161u || (exact == 1844674407370955161u && digit <= 5)))
                exact = exact * 10 + digit;
            else if (extendedFrom == nullptr)
                extendedFrom = p;
            ++p;
        }
        consumed = consumed || p != first;
        return p - first;
    };
    takeDigits();
    if (p != end && *p == separator) {
        ++p;
        consumed = true;
        fractionDigits = takeDigits();
    }
    if (!consumed)
        return syntaxError();
    const char* const digitsEnd = p;

    int exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        while (p != end && IsDigit(*p) && exponent < kExponentStop) {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (p != end && *p == ' ')
        ++p;
    // A NUL byte ends the text as its end would; it matches nothing before.
    if (p != end && *p != '\0')
        return syntaxError();

    const std::int64_t scale = exponent - fractionDigits + 4;

    // Most amounts need no rounding at all: digits that fit in 64 bits times
    // 10^0..10^19. The unit's product of exact operands is exact below 2^64,
    // and a product at 2^63 or above is out of range either way, so integers
    // give the very same answer, without touching the unit's state.
    if (extendedFrom == nullptr && scale >= 0 && scale < 20) {
        std::uint64_t magnitude = 0;
        if (!__builtin_mul_overflow(exact, kPow10Integer[scale], &magnitude)) {
            constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
            if (magnitude < kLimit)
                return {negative ? -static_cast<TMoney>(magnitude) : static_cast<TMoney>(magnitude),
                        ParseStatus::Ok, 0};
            if (negative && magnitude == kLimit)
                return {INT64_MIN, ParseStatus::Ok, 0};
        }
        return {0, ParseStatus::OutOfRange, 0};
    }

    rtl::x87::Scope fpu;
    long double value = static_cast<long double>(exact);
    if (extendedFrom != nullptr) {
        // Each multiply and add rounds to 64 bits, as the unit does.
        for (const char* q = extendedFrom; q != digitsEnd; ++q) {
            if (!IsDigit(*q))
                continue; // the separator
            value = value * 10.0L;
            value = value + static_cast<long double>(*q - '0');
        }
    }
    if (scale <= kZeroScale) {
        value = 0.0L;
    } else if (scale != 0) {
        const std::int64_t m = scale < 0 ? -scale : scale;
        const long double f1 = detail::kPow10[m % 32];
        const std::int64_t i2 = (m / 32) % 16;
        const std::int64_t i3 = m / 512;
        if (scale > 0) {
            value = value * f1;
            if (i2 != 0)
                value = value * detail::kPow10By32[i2];
            if (i3 != 0)
                value = value * detail::kPow10By512[i3];
        } else {
            value = value / f1;
            if (i2 != 0)
                value = value / detail::kPow10By32[i2];
            if (i3 != 0)
                value = value / detail::kPow10By512[i3];
        }
    }
    if (negative)
        value = -value;
    const std::int64_t count = rtl::x87::ToInt64(value);

    const std::uint16_t raised = fpu.Raised();
    if (raised & rtl::x87::kOverflow)
        return {0, ParseStatus::Overflow, 0};
    if (raised & rtl::x87::kInvalid)
        return {0, ParseStatus::OutOfRange, 0};
    return {count, ParseStatus::Ok, 0};
}

std::string ConvertErrorMessage(std::string_view text) {
    static constexpr std::string_view kTail = "' n'est pas une valeur en virgule flottante correcte";
    std::string message;
    message.reserve(1 + text.size() + kTail.size());
    message += '\'';
    message += text;
    message += kTail;
    return message;
}

TMoney TextToMoney(std::string_view text, char separator) {
    const ParseResult r = ParseMoney(text, separator);
    if (!r.ok())
        throw rtl::EConvertError(ConvertErrorMessage(text));
    return r.value;
}

TMoney TextToMoney(std::string_view text) { return TextToMoney(text, rtl::DecimalSeparator()); }

namespace {
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
} // namespace

char* MoneyToChars(char* out, TMoney value, char separator) noexcept {
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude; // also right for the smallest count
    }
    std::uint64_t whole = magnitude / 10000;
    const auto fraction = static_cast<unsigned>(magnitude % 10000);

    // The integer part (at most 15 digits): its length from its bit length
    // (log10 2 ~ 1233 / 4096), then written backwards two digits at a time.
    const std::uint64_t nonZero = whole | 1; // 0 is written like 1: one digit
    const auto bits = static_cast<unsigned>(64 - __builtin_clzll(nonZero));
    const unsigned guess = bits * 1233 >> 12;
    const unsigned length = guess + (nonZero >= kPow10Integer[guess] ? 1u : 0u);
    char* d = out + length;
    while (whole >= 100) {
        const auto pair = static_cast<std::size_t>(whole % 100) * 2;
        whole /= 100;
        *--d = kDigitPairs[pair + 1];
        *--d = kDigitPairs[pair];
    }
    if (whole >= 10) {
        *--d = kDigitPairs[whole * 2 + 1];
        *--d = kDigitPairs[whole * 2];
    } else {
        *--d = static_cast<char>('0' + whole);
    }
    out += length;

    if (fraction != 0) {
        *out++ = separator;
        // All four digits are written (the room is there); the trailing zeros
        // are then left out.
        const std::size_t high = fraction / 100 * 2;
        const std::size_t low = fraction % 100 * 2;
        out[0] = kDigitPairs[high];
        out[1] = kDigitPairs[high + 1];
        out[2] = kDigitPairs[low];
        out[3] = kDigitPairs[low + 1];
        int n = 4;
        while (out[n - 1] == '0')
            --n;
        out += n;
    }
    return out;
}

std::string MoneyToText(TMoney value, char separator) {
    char buffer[kMaxMoneyTextLength];
    return std::string(buffer, MoneyToChars(buffer, value, separator));
}

std::string MoneyToText(TMoney value) { return MoneyToText(value, rtl::DecimalSeparator()); }

} // namespace tax

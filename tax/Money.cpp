#include "tax/Money.h"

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

} // namespace

ParseResult ParseMoney(std::string_view text, char separator) noexcept {
    // A NUL byte ends the text, as the end of the string would.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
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

    rtl::x87::Scope fpu;

    // Digits accumulate exactly in an integer while the running value stays
    // below 2^64, where the extended steps are exact too; past that, each
    // multiply and add rounds to 64 bits as the unit does.
    std::uint64_t exact = 0;
    long double running = 0.0L;
    bool inExtended = false;
    std::int64_t fractionDigits = 0;
    bool consumed = false;
    auto takeDigits = [&](bool fraction) {
        while (p != end && IsDigit(*p)) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (!inExtended) {
                if (exact < 1844674407370955161u || (exact == 1844674407370955161u && digit <= 5)) {
                    exact = exact * 10 + digit;
                } else {
                    running = static_cast<long double>(exact);
                    inExtended = true;
                }
            }
            if (inExtended) {
                running = running * 10.0L;
                running = running + static_cast<long double>(digit);
            }
            if (fraction)
                ++fractionDigits;
            consumed = true;
            ++p;
        }
    };
    takeDigits(false);
    if (p != end && *p == separator) {
        ++p;
        consumed = true;
        takeDigits(true);
    }
    if (!consumed)
        return syntaxError();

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
    if (p != end)
        return syntaxError();

    long double value = inExtended ? running : static_cast<long double>(exact);
    const std::int64_t scale = exponent - fractionDigits + 4;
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
    auto fraction = static_cast<unsigned>(magnitude % 10000);

    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (n != 0)
        *out++ = digits[--n];

    if (fraction != 0) {
        *out++ = separator;
        for (unsigned div = 1000; fraction != 0; div /= 10) {
            *out++ = static_cast<char>('0' + fraction / div);
            fraction %= div;
        }
    }
    return out;
}

std::string MoneyToText(TMoney value, char separator) {
    char buffer[kMaxMoneyTextLength];
    return std::string(buffer, MoneyToChars(buffer, value, separator));
}

std::string MoneyToText(TMoney value) { return MoneyToText(value, rtl::DecimalSeparator()); }

} // namespace tax

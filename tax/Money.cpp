#include "tax/Money.h"

#include <cstring>

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "rtl/X87.h"

namespace tax {

namespace {

// Powers of ten as the nearest extended values. The compiler converts each
// decimal literal with correct rounding (to nearest, ties to even); the tests
// check every entry against the exact power.
constexpr long double kPow10[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kPow10By32[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kPow10By512[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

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
        const long double f1 = kPow10[m % 32];
        const std::int64_t i2 = (m / 32) % 16;
        const std::int64_t i3 = m / 512;
        if (scale > 0) {
            value = value * f1;
            if (i2 != 0)
                value = value * kPow10By32[i2];
            if (i3 != 0)
                value = value * kPow10By512[i3];
        } else {
            value = value / f1;
            if (i2 != 0)
                value = value / kPow10By32[i2];
            if (i3 != 0)
                value = value / kPow10By512[i3];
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

#include "tax/Money.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "tax/Arithmetic.h"
#include "tax/Pow10.h"

namespace tax {

namespace {

inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Exponent digits are read while the exponent is below kExponentStop, so the
// largest exponent has one more digit: 4999.
constexpr int kExponentStop = 500;
constexpr int kMaxExponent = kExponentStop * 10 - 1;
// Scalings n = exponent - fraction digits + 4. The tables must reach every
// positive one; the negative ones beyond them give 0 without dividing.
static_assert(kMaxExponent + kMoneyDecimals <= detail::kMaxScaling, "the power tables must reach every exponent");
constexpr std::int64_t kZeroScale = -(detail::kMaxScaling + 1);

// Digits accumulate exactly in 64 bits while the running value stays below
// 2^64, where the unit's steps are exact too. Up to kUncheckedDigits digits
// cannot pass it; after those a digit is taken only below kLastExactValue,
// or at it with a digit up to kLastExactDigit.
using Limits = std::numeric_limits<std::uint64_t>;
constexpr int kUncheckedDigits = Limits::digits10;
constexpr std::uint64_t kLastExactValue = Limits::max() / 10;
constexpr unsigned kLastExactDigit = Limits::max() % 10;

// 10^0 to 10^19: every power of ten below 2^64.
constexpr auto kPow10Integer = [] {
    std::array<std::uint64_t, Limits::digits10 + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// What the scan of an amount text finds: the sign, the digits as far as they
// are exact in 64 bits, the digits after those, and the scaling.
struct TAmountParts {
    bool negative = false;
    std::uint64_t leading = 0;
    std::string_view rest;   // the digits past 2^64; the separator may stand among them
    std::int64_t scale = 0; // n = exponent - fraction digits + 4
};

struct TScan {
    ParseStatus status = ParseStatus::Ok; // Ok or Syntax
    std::size_t position = 0;             // where reading stopped (Syntax)
    TAmountParts parts;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) noexcept : begin_(text.data()), p_(begin_), end_(begin_ + text.size()) {}

    bool Take(char c) noexcept {
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }
    // A sign, if one stands here; true for "-".
    bool TakeSign() noexcept {
        if (p_ == end_ || (*p_ != '+' && *p_ != '-'))
            return false;
        return *p_++ == '-';
    }
    void SkipSpaces() noexcept {
        while (p_ != end_ && *p_ == ' ')
            ++p_;
    }
    // A NUL byte ends the text as its end would; it matches nothing before.
    bool AtEnd() const noexcept { return p_ == end_ || *p_ == '\0'; }
    std::size_t Position() const noexcept { return static_cast<std::size_t>(p_ - begin_); }

    // A run of digits into the running value; returns how many.
    std::int64_t Digits() noexcept {
        const char* const first = p_;
        if (restFrom_ == nullptr) {
            const char* const unchecked = p_ + std::min<std::ptrdiff_t>(end_ - p_, room_);
            while (p_ != unchecked && IsDigit(*p_)) {
                leading_ = leading_ * 10 + static_cast<unsigned>(*p_ - '0');
                ++p_;
            }
            room_ -= p_ - first;
        }
        for (; p_ != end_ && IsDigit(*p_); ++p_) {
            if (restFrom_ != nullptr)
                continue;
            const auto digit = static_cast<unsigned>(*p_ - '0');
            if (leading_ < kLastExactValue || (leading_ == kLastExactValue && digit <= kLastExactDigit))
                leading_ = leading_ * 10 + digit;
            else
                restFrom_ = p_;
        }
        return p_ - first;
    }
    // The exponent's digits, read while the exponent is below kExponentStop.
    int ExponentDigits() noexcept {
        int exponent = 0;
        for (; p_ != end_ && IsDigit(*p_) && exponent < kExponentStop; ++p_)
            exponent = exponent * 10 + (*p_ - '0');
        return exponent;
    }

    std::uint64_t Leading() const noexcept { return leading_; }
    // The digits from where the exact value stopped to `digitsEnd`.
    std::string_view Rest(const char* digitsEnd) const noexcept {
        return restFrom_ == nullptr ? std::string_view{}
                                    : std::string_view(restFrom_, static_cast<std::size_t>(digitsEnd - restFrom_));
    }
    const char* Here() const noexcept { return p_; }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
    std::uint64_t leading_ = 0;
    const char* restFrom_ = nullptr;
    std::ptrdiff_t room_ = kUncheckedDigits;
};

// The grammar: spaces, sign, digits, separator and digits, exponent, spaces.
[[gnu::always_inline]] inline TScan Scan(std::string_view text, char separator) noexcept {
    Scanner s(text);
    TScan r;
    s.SkipSpaces();
    r.parts.negative = s.TakeSign();
    bool consumed = s.Digits() != 0;
    std::int64_t fractionDigits = 0;
    if (s.Take(separator)) {
        consumed = true;
        fractionDigits = s.Digits();
    }
    if (!consumed)
        return {ParseStatus::Syntax, s.Position(), {}};
    const char* const digitsEnd = s.Here();

    int exponent = 0;
    if (s.Take('e') || s.Take('E')) {
        const bool negativeExponent = s.TakeSign();
        exponent = s.ExponentDigits();
        if (negativeExponent)
            exponent = -exponent;
    }
    s.SkipSpaces();
    if (!s.AtEnd())
        return {ParseStatus::Syntax, s.Position(), {}};

    r.parts.leading = s.Leading();
    r.parts.rest = s.Rest(digitsEnd);
    r.parts.scale = exponent - fractionDigits + kMoneyDecimals;
    return r;
}

inline ParseResult Counted(bool negative, std::uint64_t magnitude) noexcept {
    if (magnitude < kLargestMagnitude)
        return {negative ? -static_cast<TMoney>(magnitude) : static_cast<TMoney>(magnitude), ParseStatus::Ok, 0};
    if (negative && magnitude == kLargestMagnitude)
        return {std::numeric_limits<TMoney>::min(), ParseStatus::Ok, 0};
    return {0, ParseStatus::OutOfRange, 0};
}

// Most amounts need no rounding at all: digits that fit in 64 bits times
// 10^0..10^19. The unit's product of exact operands is exact below 2^64, and
// a product at 2^63 or above is out of range either way, so integers give the
// very same answer.
bool TakesExactPath(const TAmountParts& parts) noexcept {
    return parts.rest.empty() && parts.scale >= 0 && parts.scale < static_cast<std::int64_t>(kPow10Integer.size());
}

[[gnu::always_inline]] inline ParseResult ExactPath(const TAmountParts& parts) noexcept {
    std::uint64_t magnitude = 0;
    if (__builtin_mul_overflow(parts.leading, kPow10Integer[static_cast<std::size_t>(parts.scale)], &magnitude))
        return {0, ParseStatus::OutOfRange, 0};
    return Counted(parts.negative, magnitude);
}

// The power tables in the value type of each arithmetic, built at compile time.
template <class Arithmetic>
struct Powers {
    static constexpr auto kBy1 = detail::Constants<Arithmetic>(detail::kPow10);
    static constexpr auto kBy32 = detail::Constants<Arithmetic>(detail::kPow10By32);
    static constexpr auto kBy512 = detail::Constants<Arithmetic>(detail::kPow10By512);
};

// Every step rounded to 64 significant bits: the digits past 2^64, the
// scaling by at most three powers of ten, the sign, the nearest integer.
template <class Arithmetic>
ParseResult ExtendedPath(const TAmountParts& parts) noexcept {
    using P = Powers<Arithmetic>;
    Arithmetic a;
    auto value = a.FromUInt64(parts.leading);
    for (const char c : parts.rest) {
        if (!IsDigit(c))
            continue; // the separator
        value = a.Multiply(value, P::kBy1[1]);
        value = a.Add(value, a.FromInt64(c - '0'));
    }
    if (parts.scale <= kZeroScale) {
        value = a.FromInt64(0);
    } else if (parts.scale != 0) {
        const auto m = static_cast<std::size_t>(parts.scale < 0 ? -parts.scale : parts.scale);
        const auto f1 = P::kBy1[m % 32];
        const std::size_t i2 = (m / 32) % 16;
        const std::size_t i3 = m / 512;
        if (parts.scale > 0) {
            value = a.Multiply(value, f1);
            if (i2 != 0)
                value = a.Multiply(value, P::kBy32[i2]);
            if (i3 != 0)
                value = a.Multiply(value, P::kBy512[i3]);
        } else {
            value = a.Divide(value, f1);
            if (i2 != 0)
                value = a.Divide(value, P::kBy32[i2]);
            if (i3 != 0)
                value = a.Divide(value, P::kBy512[i3]);
        }
    }
    if (parts.negative)
        value = a.Negate(value);
    const std::int64_t count = a.ToInt64(value);

    const unsigned raised = a.Raised();
    if (raised & detail::kOverflow)
        return {0, ParseStatus::Overflow, 0};
    if (raised & detail::kInvalid)
        return {0, ParseStatus::OutOfRange, 0};
    return {count, ParseStatus::Ok, 0};
}

template <class Arithmetic>
ParseResult Parse(std::string_view text, char separator) noexcept {
    const TScan scan = Scan(text, separator);
    if (scan.status != ParseStatus::Ok)
        return {0, scan.status, scan.position};
    if (TakesExactPath(scan.parts))
        return ExactPath(scan.parts);
    return ExtendedPath<Arithmetic>(scan.parts);
}

} // namespace

ParseResult soft::ParseMoney(std::string_view text, char separator) noexcept {
    return Parse<tax::detail::SoftArithmetic>(text, separator);
}
#if RTL_HAVE_X87
ParseResult x87::ParseMoney(std::string_view text, char separator) noexcept {
    return Parse<detail::X87ScopedArithmetic>(text, separator);
}
#endif

ParseResult ParseMoney(std::string_view text, char separator) noexcept {
#if IRG_SELECTED_X87
    return x87::ParseMoney(text, separator);
#else
    return soft::ParseMoney(text, separator);
#endif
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

// Two characters of the table in text order (the first in the low byte), and
// four stored alike, on either byte order.
inline std::uint32_t PairText(std::size_t pair) noexcept {
    std::uint16_t bytes;
    std::memcpy(&bytes, kDigitPairs + 2 * pair, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big)
        bytes = static_cast<std::uint16_t>(bytes << 8 | bytes >> 8);
    return bytes;
}
inline void StoreText(char* out, std::uint32_t bytes) noexcept {
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap32(bytes);
    std::memcpy(out, &bytes, sizeof bytes);
}

// Digits two at a time without dividing: y is the number times 2^57 / 100^k,
// rounded up, so its top bits are the first pair and each multiplication of
// the rest by 100 brings up the next one; exact for every number below 10^8
// (checked on all of them).
constexpr unsigned kPoint = 57;
constexpr std::uint64_t kBelowPoint = (std::uint64_t{1} << kPoint) - 1;
constexpr std::uint64_t Scaled(std::uint64_t divisor) { return ((std::uint64_t{1} << kPoint) + divisor - 1) / divisor; }

template <int Pairs>
[[gnu::always_inline]] inline char* WritePairs(char* out, std::uint64_t y) noexcept {
    for (int k = 0; k < Pairs; ++k) {
        y = (y & kBelowPoint) * 100;
        std::memcpy(out, kDigitPairs + 2 * (y >> kPoint), 2);
        out += 2;
    }
    return out;
}

// The first pair without its leading zero: two bytes copied from one further
// on in the table, the pointer moved by one (the second byte is written over
// next, inside the room).
template <int Pairs>
[[gnu::always_inline]] inline char* WriteNumber(char* out, std::uint32_t n, std::uint64_t scale) noexcept {
    const std::uint64_t y = n * scale;
    const auto first = static_cast<std::size_t>(y >> kPoint);
    const std::size_t single = first < 10 ? 1 : 0;
    std::memcpy(out, kDigitPairs + 2 * first + single, 2);
    return WritePairs<Pairs>(out + 2 - single, y);
}

// n < 10^8, no leading zero.
inline char* WriteBelow1e8(char* out, std::uint32_t n) noexcept {
    if (n < 100)
        return WriteNumber<0>(out, n, Scaled(1));
    if (n < 10000)
        return WriteNumber<1>(out, n, Scaled(100));
    if (n < 1000000)
        return WriteNumber<2>(out, n, Scaled(10000));
    return WriteNumber<3>(out, n, Scaled(1000000));
}

constexpr std::uint64_t kEightDigits = 100000000;

} // namespace

// No division loop: the integer part (at most 15 digits) by pairs, after
// one test of its length; all four decimals in one store, then the pointer
// moved past the last one not zero.
char* MoneyToChars(char* out, TMoney value, char separator) noexcept {
    const bool negative = value < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (negative)
        magnitude = 0 - magnitude; // also right for the smallest count
    *out = '-';
    out += negative;
    const std::uint64_t whole = magnitude / 10000;
    const auto fraction = static_cast<std::uint32_t>(magnitude - whole * 10000);
    if (whole < kEightDigits) {
        out = WriteBelow1e8(out, static_cast<std::uint32_t>(whole));
    } else {
        const auto high = static_cast<std::uint32_t>(whole / kEightDigits);
        out = WriteBelow1e8(out, high);
        // The last eight digits, leading zeros and all.
        const std::uint64_t y = (whole - high * kEightDigits) * Scaled(1000000);
        std::memcpy(out, kDigitPairs + 2 * (y >> kPoint), 2);
        out = WritePairs<3>(out + 2, y);
    }
    const std::uint64_t y = fraction * Scaled(100);
    const std::uint32_t decimals = PairText(static_cast<std::size_t>(y >> kPoint)) |
                                   PairText(static_cast<std::size_t>((y & kBelowPoint) * 100 >> kPoint)) << 16;
    out[0] = separator;
    StoreText(out + 1, decimals);
    // The trailing zeros are the highest bytes; a zero fraction writes nothing.
    const auto kept = 5 - static_cast<unsigned>(std::countl_zero((decimals ^ 0x30303030) | 1)) / 8;
    return out + (fraction != 0 ? kept : 0);
}

std::string MoneyToText(TMoney value, char separator) {
    char buffer[kMaxMoneyTextLength];
    return std::string(buffer, MoneyToChars(buffer, value, separator));
}

std::string MoneyToText(TMoney value) { return MoneyToText(value, rtl::DecimalSeparator()); }

} // namespace tax

#pragma once
// The x87 80-bit extended format in software, on 64- and 128-bit integers
// (rtl::TUInt128, two 64-bit halves where the compiler has no native form):
// the few operations the amount arithmetic needs, each giving the very value
// and the very overflow and invalid-operation flags of the unit running with
// a 64-bit significand, round to nearest (ties to even), all exceptions
// masked. Used where long double is not that format; on x86 the tests hold
// it against the unit itself.
//
// Every operation ends in RoundPack, the one rounding funnel: an exact
// intermediate significand of 128 bits (the bits below kept as a sticky bit)
// rounded once to the precision and exponent range of the destination,
// gradual underflow included. RoundPackNormal is its case for results well
// inside the normal range, where the rounding falls on the word boundary;
// each operation tries that first, without branching on the direction.
#include <bit>
#include <cstdint>

#include "rtl/Wide.h"

namespace tax {

// sign x significand x 2^exponent. Normal values have bit 63 of the
// significand set; subnormal values have the smallest exponent and bit 63
// clear; zero has a zero significand; infinity the exponent kInfinity.
struct TExtended {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0; // of the significand's lowest bit
    bool negative = false;
};

namespace soft {

using u128 = rtl::TUInt128;

// The format's exponent range, as exponents of the lowest significand bit:
// 2^-16382 is the smallest normal value, 2^16383 the top bit of the largest.
inline constexpr std::int32_t kMinExponent = -16382 - 63;
inline constexpr std::int32_t kMaxExponent = 16383 - 63;
inline constexpr std::int32_t kInfinity = kMaxExponent + 1;

// The sticky flags, with the unit's status-word bits.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kOverflow = 0x08;

namespace detail {

// A destination format: significant bits and the exponents of the top bit.
struct TFormat {
    int bits;
    int minTop;
    int maxTop;
};
inline constexpr TFormat kExtendedFormat{64, -16382, 16383};
inline constexpr TFormat kDoubleFormat{53, -1022, 1023};

inline int LeadingZeros(u128 v) noexcept {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// v shifted right by n bits, with every bit shifted out ORed into bit 0.
inline u128 ShiftRightJam(u128 v, int n) noexcept {
    if (n <= 0)
        return v;
    if (n >= 128)
        return v != 0 ? 1 : 0;
    return (v >> n) | ((v & ((u128{1} << n) - 1)) != 0 ? 1 : 0);
}

// The one rounding step. The exact value is sig x 2^(top - 127), with sig's
// bit 127 set (any bits lost before jammed into bit 0). Rounds to f.bits
// significant bits, to nearest, ties to even; below the normal range the
// value is first denormalised so that it is rounded once, on the grid of the
// subnormal values; past the top it is infinity and raises overflow. The
// result's significand is aligned on bit 63.
inline TExtended RoundPack(bool negative, int top, u128 sig, TFormat f, unsigned& flags) noexcept {
    if (top < f.minTop) {
        sig = ShiftRightJam(sig, f.minTop - top);
        top = f.minTop;
    }
    const int drop = 128 - f.bits;
    // Without branches: the direction is as good as random, and a
    // mispredicted branch costs more than the whole rounding.
    u128 kept = sig >> drop; // wide, for the carry of the rounding
    const u128 rest = sig & ((u128{1} << drop) - 1);
    const u128 half = u128{1} << (drop - 1);
    kept += static_cast<unsigned>((rest > half) | ((rest == half) & static_cast<bool>(kept & 1)));
    const auto carry = static_cast<int>(kept >> f.bits); // into a new top bit
    kept >>= carry;
    top += carry;
    if (top > f.maxTop) {
        flags |= kOverflow;
        return {std::uint64_t{1} << 63, kInfinity, negative};
    }
    if (kept == 0)
        return {0, kMinExponent, negative};
    return {static_cast<std::uint64_t>(kept) << (64 - f.bits), top - 63, negative};
}

// A finite non-zero value with bit 63 of its significand set (subnormal
// values get an exponent below the format's range).
inline TExtended Normalised(TExtended v) noexcept {
    const int shift = std::countl_zero(v.significand);
    v.significand <<= shift;
    v.exponent -= shift;
    return v;
}

inline bool IsInfinite(const TExtended& v) noexcept { return v.exponent == kInfinity; }
inline bool IsZero(const TExtended& v) noexcept { return v.significand == 0; }
inline bool IsNormal(const TExtended& v) noexcept { return (v.significand >> 63) != 0 && v.exponent != kInfinity; }

// RoundPack to the extended format for a result known to stay inside the
// normal range (top below the largest): the rounding falls on the boundary
// of the two 64-bit words. The common case of every operation.
inline TExtended RoundPackNormal(bool negative, int top, u128 sig) noexcept {
    auto kept = static_cast<std::uint64_t>(sig >> 64);
    const auto rest = static_cast<std::uint64_t>(sig);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const auto up = static_cast<unsigned>((rest > kHalf) | ((rest == kHalf) & static_cast<bool>(kept & 1)));
    kept += up;
    if (kept == 0) [[unlikely]] { // carried into a new top bit
        kept = kHalf;
        ++top;
    }
    return {kept, top - 63, negative};
}
inline bool InNormalRange(int top) noexcept { return top >= kExtendedFormat.minTop && top < kExtendedFormat.maxTop; }

} // namespace detail

inline constexpr TExtended Zero() noexcept { return {0, kMinExponent, false}; }

// Exact: every 64-bit integer is an extended value.
inline TExtended FromUInt64(std::uint64_t v, bool negative = false) noexcept {
    if (v == 0)
        return Zero();
    return detail::Normalised({v, 0, negative});
}
inline TExtended FromInt64(std::int64_t v) noexcept {
    const bool negative = v < 0;
    return FromUInt64(negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), negative);
}

// Exact: every double is an extended value.
inline TExtended FromDouble(double d) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF)
        return {std::uint64_t{1} << 63, kInfinity, negative};
    if (biased == 0) {
        if (fraction == 0)
            return {0, kMinExponent, negative};
        return detail::Normalised({fraction, -1074, negative});
    }
    return {(fraction | std::uint64_t{1} << 52) << 11, biased - 1023 - 63, negative};
}

inline TExtended Negate(TExtended v) noexcept {
    v.negative = !v.negative;
    return v;
}

[[gnu::always_inline]] inline TExtended Multiply(TExtended a, TExtended b, unsigned& flags) noexcept {
    const bool negative = a.negative != b.negative;
    if (detail::IsNormal(a) && detail::IsNormal(b)) [[likely]] {
        // The product of two normal significands has its top at bit 127 or 126.
        const u128 product = u128{a.significand} * b.significand;
        const auto shift = static_cast<unsigned>(1 - static_cast<unsigned>(product >> 127));
        const int top = a.exponent + b.exponent + 127 - static_cast<int>(shift);
        if (detail::InNormalRange(top)) [[likely]]
            return detail::RoundPackNormal(negative, top, product << shift);
    }
    if (detail::IsInfinite(a) || detail::IsInfinite(b)) {
        if (detail::IsZero(a) || detail::IsZero(b)) {
            flags |= kInvalid; // 0 x infinity; the amount arithmetic never meets it
            return {std::uint64_t{3} << 62, kInfinity, true};
        }
        return {std::uint64_t{1} << 63, kInfinity, negative};
    }
    if (detail::IsZero(a) || detail::IsZero(b))
        return {0, kMinExponent, negative};
    a = detail::Normalised(a);
    b = detail::Normalised(b);
    u128 product = u128{a.significand} * b.significand; // in [2^126, 2^128)
    // The top of the product stands for 2^(127 + exponents), or one less.
    int top = a.exponent + b.exponent + 127;
    if ((product >> 127) == 0) {
        product <<= 1;
        --top;
    }
    return detail::RoundPack(negative, top, product, detail::kExtendedFormat, flags);
}

namespace detail {

// a / b for significands with bit 63 set (exponents may lie below the range).
[[gnu::always_inline]] inline TExtended DivideNormalised(TExtended a, TExtended b, unsigned& flags) noexcept {
    const bool negative = a.negative != b.negative;
    // A 64-bit quotient: the dividend shifted by 63 or 64 bits so that the
    // quotient's top bit is bit 63.
    const bool smaller = a.significand < b.significand;
    std::uint64_t quotient, remainder, divisor;
    if ((b.significand & 0xFFFFFFFF) == 0) {
        // A divisor of at most 32 significant bits (10000, the smaller powers
        // of ten): long division in two 64-bit steps, which the compiler
        // turns into multiplications when the divisor is a constant.
        divisor = b.significand >> 32;
        const int shift = smaller ? 32 : 31;
        const std::uint64_t high = a.significand / divisor;
        const std::uint64_t low = (a.significand % divisor) << shift;
        quotient = high << shift | low / divisor;
        remainder = low % divisor;
    } else {
        divisor = b.significand;
        const u128 dividend = u128{a.significand} << (smaller ? 64 : 63);
        quotient = static_cast<std::uint64_t>(dividend / divisor);
        remainder = static_cast<std::uint64_t>(dividend - u128{quotient} * divisor);
    }
    // Below the quotient: the next bit of the exact quotient, then a sticky
    // bit for anything after it. That is all a rounding needs.
    const bool nextBit = remainder >= divisor - remainder; // 2 r >= divisor
    const bool more = remainder != 0 && remainder != divisor - remainder;
    const u128 sig = (u128{quotient} << 64) | (u128{nextBit} << 63) | u128{more};
    const int top = a.exponent - b.exponent + (smaller ? -1 : 0);
    if (InNormalRange(top)) [[likely]]
        return RoundPackNormal(negative, top, sig);
    return RoundPack(negative, top, sig, kExtendedFormat, flags);
}

// Zeros, infinities and subnormal values.
inline TExtended DivideSpecial(TExtended a, TExtended b, unsigned& flags) noexcept {
    const bool negative = a.negative != b.negative;
    // The amount arithmetic divides finite or infinite values by powers of ten.
    if (IsInfinite(a))
        return {std::uint64_t{1} << 63, kInfinity, negative};
    if (IsZero(a) || IsInfinite(b))
        return {0, kMinExponent, negative};
    if (IsZero(b)) {
        flags |= kInvalid; // a zero divide, never met
        return {std::uint64_t{1} << 63, kInfinity, negative};
    }
    return DivideNormalised(Normalised(a), Normalised(b), flags);
}

} // namespace detail

[[gnu::always_inline]] inline TExtended Divide(TExtended a, TExtended b, unsigned& flags) noexcept {
    if (detail::IsNormal(a) && detail::IsNormal(b)) [[likely]]
        return detail::DivideNormalised(a, b, flags);
    return detail::DivideSpecial(a, b, flags);
}

[[gnu::always_inline]] inline TExtended Add(TExtended a, TExtended b, unsigned& flags) noexcept {
    if (detail::IsNormal(a) && detail::IsNormal(b) && a.negative == b.negative) [[likely]] {
        // Two normal values of one sign: the sum's top is the larger one's or
        // one above.
        const bool swap = a.exponent < b.exponent;
        const TExtended& big = swap ? b : a;
        const TExtended& small = swap ? a : b;
        const int shift = big.exponent - small.exponent;
        if (shift < 64) [[likely]] {
            // Exact in two words: the smaller significand split across them.
            const std::uint64_t low = shift == 0 ? 0 : small.significand << (64 - shift);
            std::uint64_t high = big.significand + (small.significand >> shift);
            const auto carry = static_cast<unsigned>(high < big.significand);
            u128 sum = (u128{high} << 64) | low;
            sum = (sum >> carry) | (sum & carry) | (u128{carry} << 127);
            const int top = big.exponent + 63 + static_cast<int>(carry);
            if (detail::InNormalRange(top)) [[likely]]
                return detail::RoundPackNormal(a.negative, top, sum);
        }
    }
    if (detail::IsInfinite(a) || detail::IsInfinite(b)) {
        if (detail::IsInfinite(a) && detail::IsInfinite(b) && a.negative != b.negative) {
            flags |= kInvalid; // infinity - infinity; never met
            return {std::uint64_t{3} << 62, kInfinity, true};
        }
        return detail::IsInfinite(a) ? a : b;
    }
    if (detail::IsZero(b)) {
        if (detail::IsZero(a)) // -0 only from -0 + -0, rounding to nearest
            return {0, kMinExponent, a.negative && b.negative};
        return a;
    }
    if (detail::IsZero(a))
        return b;
    // Order by magnitude; subnormal values keep the smallest exponent, so the
    // exponent decides first, then the significand.
    const bool swap = a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
    const TExtended big_ = swap ? b : a;
    b = swap ? a : b;
    a = big_;
    const u128 big = u128{a.significand} << 64;
    const u128 small = detail::ShiftRightJam(u128{b.significand} << 64, a.exponent - b.exponent);
    int top = a.exponent + 63;
    u128 sum;
    if (a.negative == b.negative) {
        sum = big + small;
        const auto carry = static_cast<unsigned>(sum < big); // out of 128 bits
        sum = (sum >> carry) | (sum & carry) | (u128{carry} << 127);
        top += static_cast<int>(carry);
    } else {
        sum = big - small;
        if (sum == 0)
            return Zero(); // exact cancellation gives +0 when rounding to nearest
    }
    const int shift = detail::LeadingZeros(sum);
    sum <<= shift;
    top -= shift;
    return detail::RoundPack(a.negative, top, sum, detail::kExtendedFormat, flags);
}

// A store as a double: one rounding to 53 bits and the double's range.
[[gnu::always_inline]] inline double ToDouble(TExtended v, unsigned& flags) noexcept {
    const std::uint64_t sign = std::uint64_t{v.negative} << 63;
    const int top = v.exponent + 63;
    if (detail::IsNormal(v) && top >= -1022 && top < 1023) [[likely]] {
        // A normal double: 11 bits dropped; a carry of the rounding moves
        // into the exponent field by itself.
        std::uint64_t kept = v.significand >> 11;
        const std::uint64_t rest = v.significand & 0x7FF;
        kept += static_cast<unsigned>((rest > 0x400) | ((rest == 0x400) & static_cast<bool>(kept & 1)));
        return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(top + 1023) << 52) + kept - (std::uint64_t{1} << 52)));
    }
    if (detail::IsInfinite(v))
        return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52);
    if (detail::IsZero(v))
        return std::bit_cast<double>(sign);
    v = detail::Normalised(v);
    const TExtended r =
        detail::RoundPack(v.negative, v.exponent + 63, u128{v.significand} << 64, detail::kDoubleFormat, flags);
    if (detail::IsInfinite(r))
        return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52);
    if (r.significand == 0)
        return std::bit_cast<double>(sign);
    const std::uint64_t fraction = (r.significand >> 11) & ((std::uint64_t{1} << 52) - 1);
    // A subnormal result keeps bit 63 clear and the exponent field 0.
    const std::uint64_t biased = (r.significand >> 63) != 0 ? static_cast<std::uint64_t>(r.exponent + 63 + 1023) : 0;
    return std::bit_cast<double>(sign | biased << 52 | fraction);
}

// The nearest 64-bit integer, ties to even. Out of range (infinity too) it
// gives the unit's "integer indefinite", INT64_MIN, and raises invalid.
[[gnu::always_inline]] inline std::int64_t ToInt64(TExtended v, unsigned& flags) noexcept {
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (detail::IsZero(v))
        return 0;
    if (detail::IsInfinite(v) || v.exponent > 0) { // at least 2^64
        flags |= kInvalid;
        return INT64_MIN;
    }
    std::uint64_t magnitude;
    if (v.exponent == 0) {
        magnitude = v.significand;
    } else if (v.exponent < -64) {
        magnitude = 0; // below one half
    } else {
        const int drop = -v.exponent; // 1 to 64
        const std::uint64_t integer = drop == 64 ? 0 : v.significand >> drop;
        const std::uint64_t rest = drop == 64 ? v.significand : v.significand & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        magnitude = integer + static_cast<unsigned>((rest > half) | ((rest == half) & static_cast<bool>(integer & 1)));
    }
    if (magnitude < kLimit)
        return v.negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (v.negative && magnitude == kLimit)
        return INT64_MIN;
    flags |= kInvalid;
    return INT64_MIN;
}

} // namespace soft
} // namespace tax

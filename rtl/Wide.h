#pragma once
// 128-bit integers, signed and unsigned, for exact intermediate results: the
// compiler's own where it has them (64-bit targets), two 64-bit halves
// elsewhere (32-bit x86, where the amount arithmetic runs on the x87 unit and
// these serve its software twin and the batch tool's totals).
//
// TPortableUInt128 and TPortableInt128 behave as the native types do, with
// the same operators, wrapping modulo 2^128, and explicit conversions to the
// built-in integers (truncating; to bool, "not zero"). They are built on
// every target so that the tests can hold them against the native types.
// Shifting by 128 or more, or dividing by zero, is as undefined as it is for
// the native types; here a shift that far gives 0 and a division by zero 0.
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace rtl {

class TPortableUInt128 {
public:
    constexpr TPortableUInt128() noexcept = default;
    // Any built-in integer, as the native conversion does it: sign-extended,
    // then taken modulo 2^128.
    template <std::integral T>
    constexpr TPortableUInt128(T v) noexcept // NOLINT(google-explicit-constructor): as the native type
        : low_(static_cast<std::uint64_t>(v)) {
        if constexpr (std::is_signed_v<T>)
            high_ = v < 0 ? ~std::uint64_t{0} : 0;
    }
    static constexpr TPortableUInt128 FromHalves(std::uint64_t high, std::uint64_t low) noexcept {
        TPortableUInt128 r;
        r.high_ = high;
        r.low_ = low;
        return r;
    }
    constexpr std::uint64_t High() const noexcept { return high_; }
    constexpr std::uint64_t Low() const noexcept { return low_; }

    template <std::integral T>
    explicit constexpr operator T() const noexcept {
        if constexpr (std::is_same_v<T, bool>)
            return (high_ | low_) != 0;
        else
            return static_cast<T>(low_);
    }

    // The full product of two 64-bit words, from four 32-bit products.
    static constexpr TPortableUInt128 Multiply64(std::uint64_t a, std::uint64_t b) noexcept {
        constexpr std::uint64_t kMask = 0xFFFFFFFF;
        const std::uint64_t p00 = (a & kMask) * (b & kMask);
        const std::uint64_t p01 = (a & kMask) * (b >> 32);
        const std::uint64_t p10 = (a >> 32) * (b & kMask);
        const std::uint64_t p11 = (a >> 32) * (b >> 32);
        const std::uint64_t middle = (p00 >> 32) + (p01 & kMask) + (p10 & kMask);
        return FromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kMask));
    }

    // a / b and a % b. The quotient of a dividend of two words by a divisor
    // of one takes two word divisions; a wider divisor, a short bit loop
    // (its quotient has at most 64 bits).
    static constexpr void DivMod(TPortableUInt128 a, TPortableUInt128 b, TPortableUInt128& quotient,
                                 TPortableUInt128& remainder) noexcept {
        if (b.high_ == 0) {
            if (b.low_ == 0) {
                quotient = remainder = 0;
                return;
            }
            if (a.high_ == 0) {
                quotient = a.low_ / b.low_;
                remainder = a.low_ % b.low_;
                return;
            }
            const std::uint64_t high = a.high_ / b.low_;
            std::uint64_t rest = 0;
            const std::uint64_t low = DivideWords(a.high_ % b.low_, a.low_, b.low_, rest);
            quotient = FromHalves(high, low);
            remainder = rest;
            return;
        }
        if (a < b) {
            quotient = 0;
            remainder = a;
            return;
        }
        const int shift = std::countl_zero(b.high_) - std::countl_zero(a.high_);
        TPortableUInt128 d = b << shift;
        std::uint64_t q = 0;
        for (int i = 0; i <= shift; ++i) {
            q <<= 1;
            if (a >= d) {
                a -= d;
                q |= 1;
            }
            d >>= 1;
        }
        quotient = q;
        remainder = a;
    }

    friend constexpr TPortableUInt128 operator+(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        const std::uint64_t low = a.low_ + b.low_;
        return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr TPortableUInt128 operator-(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr TPortableUInt128 operator-(TPortableUInt128 a) noexcept { return TPortableUInt128{} - a; }
    friend constexpr TPortableUInt128 operator*(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        TPortableUInt128 r = Multiply64(a.low_, b.low_);
        r.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return r;
    }
    friend constexpr TPortableUInt128 operator/(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        TPortableUInt128 q, r;
        DivMod(a, b, q, r);
        return q;
    }
    friend constexpr TPortableUInt128 operator%(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        TPortableUInt128 q, r;
        DivMod(a, b, q, r);
        return r;
    }
    friend constexpr TPortableUInt128 operator&(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr TPortableUInt128 operator|(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr TPortableUInt128 operator^(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return FromHalves(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    friend constexpr TPortableUInt128 operator~(TPortableUInt128 a) noexcept { return FromHalves(~a.high_, ~a.low_); }
    template <std::integral S>
    friend constexpr TPortableUInt128 operator<<(TPortableUInt128 a, S count) noexcept {
        const auto n = static_cast<unsigned>(count);
        if (n == 0)
            return a;
        if (n >= 128)
            return {};
        if (n >= 64)
            return FromHalves(a.low_ << (n - 64), 0);
        return FromHalves((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
    }
    template <std::integral S>
    friend constexpr TPortableUInt128 operator>>(TPortableUInt128 a, S count) noexcept {
        const auto n = static_cast<unsigned>(count);
        if (n == 0)
            return a;
        if (n >= 128)
            return {};
        if (n >= 64)
            return FromHalves(0, a.high_ >> (n - 64));
        return FromHalves(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
    }
    friend constexpr bool operator==(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }
    friend constexpr std::strong_ordering operator<=>(TPortableUInt128 a, TPortableUInt128 b) noexcept {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

    friend constexpr TPortableUInt128& operator+=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a + b; }
    friend constexpr TPortableUInt128& operator-=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a - b; }
    friend constexpr TPortableUInt128& operator*=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a * b; }
    friend constexpr TPortableUInt128& operator/=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a / b; }
    friend constexpr TPortableUInt128& operator%=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a % b; }
    friend constexpr TPortableUInt128& operator&=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a & b; }
    friend constexpr TPortableUInt128& operator|=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a | b; }
    friend constexpr TPortableUInt128& operator^=(TPortableUInt128& a, TPortableUInt128 b) noexcept { return a = a ^ b; }
    template <std::integral S>
    friend constexpr TPortableUInt128& operator<<=(TPortableUInt128& a, S n) noexcept { return a = a << n; }
    template <std::integral S>
    friend constexpr TPortableUInt128& operator>>=(TPortableUInt128& a, S n) noexcept { return a = a >> n; }
    friend constexpr TPortableUInt128& operator++(TPortableUInt128& a) noexcept { return a += 1; }
    friend constexpr TPortableUInt128& operator--(TPortableUInt128& a) noexcept { return a -= 1; }
    friend constexpr TPortableUInt128 operator++(TPortableUInt128& a, int) noexcept {
        const TPortableUInt128 old = a;
        a += 1;
        return old;
    }
    friend constexpr TPortableUInt128 operator--(TPortableUInt128& a, int) noexcept {
        const TPortableUInt128 old = a;
        a -= 1;
        return old;
    }

private:
    // (high:low) / divisor for high < divisor: the quotient fits one word.
    // Two steps of 32-bit digits on the normalised divisor, each estimated
    // from a word division and corrected at most twice (Knuth's algorithm D).
    static constexpr std::uint64_t DivideWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                               std::uint64_t& remainder) noexcept {
        constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
        const int s = std::countl_zero(divisor);
        divisor <<= s;
        const std::uint64_t dHigh = divisor >> 32;
        const std::uint64_t dLow = divisor & 0xFFFFFFFF;
        const std::uint64_t top = s == 0 ? high : (high << s) | (low >> (64 - s));
        const std::uint64_t bottom = low << s;
        const std::uint64_t digit1 = bottom >> 32;
        const std::uint64_t digit0 = bottom & 0xFFFFFFFF;

        std::uint64_t q1 = top / dHigh;
        std::uint64_t rest = top - q1 * dHigh;
        while (q1 >= kBase || q1 * dLow > kBase * rest + digit1) {
            --q1;
            rest += dHigh;
            if (rest >= kBase)
                break;
        }
        const std::uint64_t middle = top * kBase + digit1 - q1 * divisor; // modulo 2^64, as it must be
        std::uint64_t q0 = middle / dHigh;
        rest = middle - q0 * dHigh;
        while (q0 >= kBase || q0 * dLow > kBase * rest + digit0) {
            --q0;
            rest += dHigh;
            if (rest >= kBase)
                break;
        }
        remainder = (middle * kBase + digit0 - q0 * divisor) >> s;
        return q1 * kBase + q0;
    }

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

// Two's complement on the unsigned form: the sum, difference and product
// are the unsigned ones; only the order, the right shift and the
// conversions look at the sign.
class TPortableInt128 {
public:
    constexpr TPortableInt128() noexcept = default;
    template <std::integral T>
    constexpr TPortableInt128(T v) noexcept : bits_(v) {} // NOLINT(google-explicit-constructor)
    explicit constexpr TPortableInt128(TPortableUInt128 bits) noexcept : bits_(bits) {}
    explicit constexpr operator TPortableUInt128() const noexcept { return bits_; }
    template <std::integral T>
    explicit constexpr operator T() const noexcept {
        return static_cast<T>(bits_);
    }
    constexpr bool Negative() const noexcept { return (bits_.High() >> 63) != 0; }

    friend constexpr TPortableInt128 operator+(TPortableInt128 a, TPortableInt128 b) noexcept {
        return TPortableInt128{a.bits_ + b.bits_};
    }
    friend constexpr TPortableInt128 operator-(TPortableInt128 a, TPortableInt128 b) noexcept {
        return TPortableInt128{a.bits_ - b.bits_};
    }
    friend constexpr TPortableInt128 operator-(TPortableInt128 a) noexcept { return TPortableInt128{-a.bits_}; }
    friend constexpr TPortableInt128 operator*(TPortableInt128 a, TPortableInt128 b) noexcept {
        return TPortableInt128{a.bits_ * b.bits_};
    }
    template <std::integral S>
    friend constexpr TPortableInt128 operator<<(TPortableInt128 a, S n) noexcept {
        return TPortableInt128{a.bits_ << n};
    }
    // Arithmetic: the sign bit fills the top.
    template <std::integral S>
    friend constexpr TPortableInt128 operator>>(TPortableInt128 a, S n) noexcept {
        return a.Negative() ? TPortableInt128{~(~a.bits_ >> n)} : TPortableInt128{a.bits_ >> n};
    }
    friend constexpr bool operator==(TPortableInt128 a, TPortableInt128 b) noexcept { return a.bits_ == b.bits_; }
    friend constexpr std::strong_ordering operator<=>(TPortableInt128 a, TPortableInt128 b) noexcept {
        if (a.Negative() != b.Negative())
            return a.Negative() ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.bits_ <=> b.bits_;
    }
    friend constexpr TPortableInt128& operator+=(TPortableInt128& a, TPortableInt128 b) noexcept { return a = a + b; }
    friend constexpr TPortableInt128& operator-=(TPortableInt128& a, TPortableInt128 b) noexcept { return a = a - b; }
    friend constexpr TPortableInt128& operator*=(TPortableInt128& a, TPortableInt128 b) noexcept { return a = a * b; }

private:
    TPortableUInt128 bits_;
};

#if defined(__SIZEOF_INT128__)
__extension__ using TUInt128 = unsigned __int128;
__extension__ using TInt128 = __int128;
#else
using TUInt128 = TPortableUInt128;
using TInt128 = TPortableInt128;
#endif

} // namespace rtl

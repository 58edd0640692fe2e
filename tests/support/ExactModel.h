#pragma once
// An exact model of the amount and tax arithmetic, in integers. Every rounding
// to 64 or 53 significant bits (ties to even) is spelled out, so the x87 code
// and this model must agree bit for bit. Slow, simple, and independent of the
// floating-point unit.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rtl/Wide.h"

namespace model {

using u128 = rtl::TUInt128;

inline int BitLength(u128 v) {
    int n = 0;
    while (v != 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

// A non-negative binary number: m * 2^e.
struct Float {
    u128 m = 0;
    int e = 0;
};

// m * 2^e to `bits` significant bits, to nearest, ties to even. `sticky`
// says the true value lies a little above m * 2^e (bits already lost below).
inline Float Round(Float v, int bits, bool sticky = false) {
    const int length = BitLength(v.m);
    if (length <= bits)
        return v;
    int drop = length - bits;
    u128 kept = v.m >> drop;
    const u128 rest = v.m & ((u128{1} << drop) - 1);
    const u128 half = u128{1} << (drop - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
        ++kept;
        if (BitLength(kept) > bits) {
            kept >>= 1;
            ++drop;
        }
    }
    return {kept, v.e + drop};
}

// num * 2^numExp / (den * 2^denExp), correctly rounded to `bits` bits.
inline Float Divide(Float num, Float den, int bits) {
    if (num.m == 0)
        return {};
    u128 q = num.m / den.m;
    u128 r = num.m % den.m;
    int e = num.e - den.e;
    while (BitLength(q) < bits + 2) {
        r <<= 1;
        q <<= 1;
        if (r >= den.m) {
            r -= den.m;
            q |= 1;
        }
        --e;
    }
    return Round({q, e}, bits, r != 0);
}

inline Float Multiply(Float a, Float b, int bits) { return Round({a.m * b.m, a.e + b.e}, bits); }

// Nearest integer, ties to even; nullopt when it does not fit in 64 bits.
inline std::optional<std::uint64_t> ToInteger(Float v) {
    if (v.m == 0)
        return 0;
    if (v.e >= 0) {
        if (BitLength(v.m) + v.e > 64)
            return std::nullopt;
        return static_cast<std::uint64_t>(v.m << v.e);
    }
    const int drop = -v.e;
    if (drop > BitLength(v.m) || drop >= 128)
        return 0; // below one half
    u128 integer = v.m >> drop;
    const u128 rest = v.m & ((u128{1} << drop) - 1);
    const u128 half = u128{1} << (drop - 1);
    if (rest > half || (rest == half && (integer & 1) != 0))
        ++integer;
    if (BitLength(integer) > 64)
        return std::nullopt;
    return static_cast<std::uint64_t>(integer);
}

inline Float Integer(std::uint64_t v) { return {v, 0}; }

// ---------------------------------------------------------------------------
// The scale: amount count C to tax count R.

struct Bracket {
    std::uint64_t lower, upper; // upper 0: none
    std::uint64_t rateNum, rateDen;
    std::uint64_t base;
};
inline constexpr Bracket kBrackets[4] = {
    {15000, 22500, 1, 5, 0},
    {22500, 28750, 3, 25, 1500},
    {28750, 30000, 1, 5, 2250},
    {30000, 0, 3, 10, 2500},
};

// x > bound, exactly.
inline bool Above(Float x, std::uint64_t bound) {
    const u128 b = bound;
    return x.e >= 0 ? (x.m << x.e) > b : x.m > (b << -x.e);
}

inline std::int64_t Tax(std::int64_t count) {
    if (count <= 0)
        return 0;
    // 1. Quotient to 64 bits, then to 53.
    const Float x = Round(Divide(Integer(static_cast<std::uint64_t>(count)), Integer(10000), 64), 53);
    // 2. Bracket.
    const Bracket* b = nullptr;
    for (const Bracket& candidate : kBrackets) {
        if (Above(x, candidate.lower) && (candidate.upper == 0 || !Above(x, candidate.upper))) {
            b = &candidate;
            break;
        }
    }
    if (b == nullptr)
        return 0;
    // 3. Excess, exact (x < 2^50, so its exponent is negative).
    const Float d{x.m - (u128{b->lower} << -x.e), x.e};
    // 4. The rate is the 64-bit value nearest to its fraction.
    const Float rate = Divide(Integer(b->rateNum), Integer(b->rateDen), 64);
    const Float p = Multiply(rate, d, 64);
    // 5. Sum to 64 bits (p has a negative exponent here).
    const Float s = b->base == 0 ? p : Round({p.m + (u128{b->base} << -p.e), p.e}, 64);
    // 6. To 53 bits. 7. Times 10000, exact. 8. Nearest integer, ties to even.
    const Float y = Round(s, 53);
    return static_cast<std::int64_t>(*ToInteger({y.m * 10000, y.e}));
}

// ---------------------------------------------------------------------------
// An amount text's value from its parts: the digits (integer and fraction
// digits in order), the count of fraction digits, the exponent and the sign.
// Covers scalings |n| < 64; nullopt when the count is out of range.

inline Float PowerOfTen64(int k) { // k < 39
    u128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return Round({p, 0}, 64);
}

inline std::optional<std::int64_t> AmountValue(std::string_view digits, int fractionDigits, int exponent,
                                               bool negative) {
    Float v;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        v = Round({v.m * 10, v.e}, 64);
        // Adding a digit below half a unit in the last place changes nothing.
        if (v.e < 5)
            v = Round({(v.m << v.e) + digit, 0}, 64);
    }
    const int n = exponent - fractionDigits + 4;
    const int m = n < 0 ? -n : n;
    if (m >= 64)
        return std::nullopt; // outside what the model covers
    const Float f1 = PowerOfTen64(m % 32);
    if (n > 0) {
        v = Multiply(v, f1, 64);
        if (m >= 32)
            v = Multiply(v, PowerOfTen64(32), 64);
    } else if (n < 0) {
        v = Divide(v, f1, 64);
        if (m >= 32)
            v = Divide(v, PowerOfTen64(32), 64);
    }
    const auto magnitude = ToInteger(v);
    if (!magnitude)
        return std::nullopt;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (negative) {
        if (*magnitude > kLimit)
            return std::nullopt;
        return static_cast<std::int64_t>(0 - *magnitude);
    }
    if (*magnitude >= kLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(*magnitude);
}

// ---------------------------------------------------------------------------
// 10^k in big integers, rounded to 64 bits: the reference for the power tables.
inline Float PowerOfTenRounded(int k) {
    std::vector<std::uint32_t> limbs{1}; // little-endian base 2^32
    for (int i = 0; i < k; ++i) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t t = std::uint64_t{limb} * 10 + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    const int total = static_cast<int>(limbs.size() - 1) * 32 + BitLength(limbs.back());
    if (total <= 96) {
        u128 v = 0;
        for (std::size_t i = limbs.size(); i-- > 0;)
            v = (v << 32) | limbs[i];
        return Round({v, 0}, 64);
    }
    // Keep the top 96 bits and remember whether anything below was non-zero.
    const int shift = total - 96;
    u128 top = 0;
    bool sticky = false;
    for (int bit = total - 1; bit >= 0; --bit) {
        const bool set = (limbs[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1u;
        if (bit >= shift)
            top = (top << 1) | (set ? 1u : 0u);
        else if (set)
            sticky = true;
    }
    return Round({top, shift}, 64, sticky);
}

} // namespace model
